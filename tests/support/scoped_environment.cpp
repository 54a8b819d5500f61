/*
 * Changes an environment variable and puts its earlier state back on destruction, so nested
 * objects for one name must end in reverse order.
 */
#include "support/scoped_environment.h"

#include <QtGlobal>

namespace tzgm::test {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name,
                                                     const std::optional<QByteArray>& value)
    : name_(name) {
    // A variable set to an empty value is saved too, apart from an unset one.
    if (qEnvironmentVariableIsSet(name)) {
        saved_ = qgetenv(name);
    }
    if (value) {
        qputenv(name, *value);
    } else {
        qunsetenv(name);
    }
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    if (saved_) {
        qputenv(name_, *saved_);
    } else {
        qunsetenv(name_);
    }
}

} // namespace tzgm::test
