// The window messages' bytes as the other program sees them, and the names that may become
// socket files.
#include "platform/programs/window_message_protocol.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace tzgm::platform;

namespace {

// Takes requests and replies alike, whose byte arrays differ in size, and puts a space between the
// bytes so that a mismatch can be read off field by field.
template <typename Bytes> QByteArray hex(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()))
        .toHex(' ');
}

// The array starts as zeros, so a text shorter than a reply's 24 bytes leaves the rest zero. The
// copy has no bound of its own: text must not decode to more than that.
WindowReplyBytes replyFromHex(const char* text) {
    const QByteArray raw = QByteArray::fromHex(text);
    WindowReplyBytes out{};
    std::copy(raw.begin(), raw.end(), out.begin());
    return out;
}

TEST(WindowMessageProtocol, RequestIsPinnedToTheByte) {
    WindowRequest r;
    r.kind = static_cast<std::uint16_t>(WindowRequestKind::Send);
    // Fields go out lowest byte first: 0x21B0 becomes b0 21 00 00, and -2 becomes fe followed by
    // seven ff.
    r.msg = 0x21B0;
    r.wParam = 1;
    r.lParam = -2;
    EXPECT_EQ(hex(encodeWindowRequest(r)),
              QByteArray("57 47 5a 4d 01 00 01 00 b0 21 00 00 00 00 00 00 "
                         "01 00 00 00 00 00 00 00 fe ff ff ff ff ff ff ff"));
    const auto back = decodeWindowRequest(encodeWindowRequest(r).data());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, 1);
    EXPECT_EQ(back->msg, 0x21B0u);
    EXPECT_EQ(back->wParam, 1);
    EXPECT_EQ(back->lParam, -2);
}

TEST(WindowMessageProtocol, ReplyIsPinnedToTheByte) {
    WindowReply r;
    // 1460 is 0x05B4, so it shows as b4 05. The eight bytes of result all differ, so that a
    // swapped pair cannot pass.
    r.status = 1460;
    r.result = 0x0102030405060708;
    EXPECT_EQ(hex(encodeWindowReply(r)),
              QByteArray("57 47 5a 4d 01 00 81 00 b4 05 00 00 00 00 00 00 "
                         "08 07 06 05 04 03 02 01"));
}

TEST(WindowMessageProtocol, RepliesThatBreakTheProtocolAreRefused) {
    const char* good = "57475a4d"
                       "0100"
                       "8100"
                       "00000000"
                       "00000000"
                       "0700000000000000";
    // Checked first, so that the refusals below cannot come from a decoder that refuses
    // everything.
    ASSERT_TRUE(decodeWindowReply(replyFromHex(good).data()));
    EXPECT_EQ(decodeWindowReply(replyFromHex(good).data())->result, 7);
    // Each text differs from a good header in one field. It gives 16 bytes, and replyFromHex
    // leaves the result zero.
    for (const char* bad : {"58475a4d010081000000000000000000",    // magic
                            "57475a4d020081000000000000000000",    // version
                            "57475a4d010001000000000000000000",    // a request's kind
                            "57475a4d010081000000000001000000"}) { // reserved
        EXPECT_FALSE(decodeWindowReply(replyFromHex(bad).data())) << bad;
    }
}

TEST(WindowMessageProtocol, WindowClassesAreOneSafeFileName) {
    for (const char* good : {"TqdGMConfigMain", "TqdMonitorMain", "a", "x.y-z_1"}) {
        EXPECT_TRUE(isValidWindowClass(QString::fromLatin1(good))) << good;
    }
    // The last name is 65 letters and digits, so it is refused for its length.
    for (const char* bad : {"", ".", "..", "a/b", "/abs", "sp ace", "tab\t", "ümlaut",
                            "x123456789x123456789x123456789x123456789x123456789x123456789xxxxx"}) {
        EXPECT_FALSE(isValidWindowClass(QString::fromUtf8(bad))) << bad;
    }
}

} // namespace
