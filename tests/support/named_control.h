#pragma once
// The controls of a form by their object names, the names the form gives them.
#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace tzgm::test {

// The control called name below parent; a missing one fails the test, naming the control,
// and gives null.
template <typename T = QWidget> T* namedControl(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

// The same for code that cannot stop at a failed expectation, such as an answer given inside
// a modal form's loop: a missing control throws.
template <typename T = QWidget> T& child(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no control ") + name);
    }
    return *found;
}

} // namespace tzgm::test
