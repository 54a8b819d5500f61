#include "uikit/controls/window_buffer.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

namespace tzgm::uikit {

WindowBufferPages PrepareWindowBuffer(QWidget& window) {
    // The public way to have the native window made without showing it.
    window.winId();
    QBackingStore* store = window.backingStore();
    if (store == nullptr) {
        return {};
    }
    store->resize(window.size());
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return {};
    }
    const auto* image = static_cast<const QImage*>(device);
    // constBits(): bits() could detach the picture from the buffer the window shows. The
    // pages are only faulted in, never written.
    return {const_cast<uchar*>(image->constBits()), static_cast<std::size_t>(image->sizeInBytes())};
}

} // namespace tzgm::uikit
