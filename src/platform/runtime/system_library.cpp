#include "platform/runtime/system_library.h"

#include <dlfcn.h>

namespace tzgm::platform {

SystemLibrary::SystemLibrary(const char* fileName, const QString& description)
    : FDescription(description) {
    // Never closed: the libraries loaded this way keep threads or state of their own.
    FHandle = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (FHandle == nullptr) {
        FWhy = QStringLiteral("%1 (%2) cannot be loaded")
                   .arg(FDescription, QString::fromLatin1(fileName));
    }
}

void* SystemLibrary::symbol(const char* name) {
    if (FHandle == nullptr) {
        return nullptr;
    }
    void* found = ::dlsym(FHandle, name);
    if (found == nullptr && FWhy.isEmpty()) {
        FWhy = QStringLiteral("%1 has no %2").arg(FDescription, QString::fromLatin1(name));
    }
    return found;
}

} // namespace tzgm::platform
