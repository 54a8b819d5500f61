// libFuzzer target for the language stream reader: any bytes are refused whole or read into a
// set that writes back and reads again to the same set.
#include "core/language/language_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    tzgm::LanguageSet set;
    QString error;
    if (!tzgm::ReadLanguageStream(bytes, &set, &error)) {
        if (error.isEmpty() || !set.languages.empty()) {
            std::abort();
        }
        return 0;
    }
    const QByteArray written = tzgm::WriteLanguageStream(set, &error);
    tzgm::LanguageSet again;
    if (!tzgm::ReadLanguageStream(written, &again, &error) || !(again == set)) {
        std::abort();
    }
    return 0;
}
