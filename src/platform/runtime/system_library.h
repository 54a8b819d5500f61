#pragma once
// A system library loaded when it is first needed instead of with the program: every library
// a program is linked with is mapped and has its symbols bound before main() runs, which a
// start pays for even when the library serves only later. Loading one while the process's
// other threads run makes them all drop their address translations, so this suits libraries
// a start does without, not those it needs on another thread at once.
#include <QString>

namespace tzgm::platform {

class SystemLibrary {
public:
    // Opens fileName (a soname, "libgio-2.0.so.0"); `description` names it in the reasons
    // ("the settings library"). The library stays loaded for the life of the process.
    SystemLibrary(const char* fileName, const QString& description);

    // Looks function up by name; a missing one makes the library unusable.
    template <typename F> void bind(F& function, const char* name) {
        function = reinterpret_cast<F>(symbol(name));
    }
    // Whether the library opened and every function bound so far was found.
    bool ok() const { return FWhy.isEmpty(); }
    // The first thing that was missing, in words for a message.
    const QString& why() const { return FWhy; }

private:
    void* symbol(const char* name);

    void* FHandle = nullptr;
    QString FDescription;
    QString FWhy;
};

// The functions a library gives, bound once on the first call, from any thread; null, with
// *why set, when the library or one of its functions is missing. bindAll(library, functions)
// binds each member of Functions.
template <typename Functions, typename BindAll>
const Functions* LoadedFunctions(const char* fileName, const char* description, BindAll bindAll,
                                 QString* why) {
    struct Bound {
        Functions functions{};
        QString why;
        bool ok = false;
    };
    static const Bound bound = [&] {
        SystemLibrary library(fileName, QString::fromLatin1(description));
        Bound b;
        bindAll(library, b.functions);
        b.ok = library.ok();
        b.why = library.why();
        return b;
    }();
    if (!bound.ok && why != nullptr) {
        *why = bound.why;
    }
    return bound.ok ? &bound.functions : nullptr;
}

} // namespace tzgm::platform
