/*
 * Checks Base64 in both directions, and raw inflate against a stream made by the dev server's
 * deflater and then damaged in several ways. Base64 reports bad text through an empty optional,
 * whereas inflate throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "devserver/WorldArchive.h"
#include "platform/codec/Base64.h"
#include "platform/codec/RawInflate.h"

namespace {

using platform::Base64;
using platform::InflateException;
using platform::RawInflate;

TEST(Base64Test, EncodesAndDecodesTheStandardAlphabetWithPadding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The last case passes its length, since the leading zero byte would otherwise end the string,
    // and its result uses the slash of the standard alphabet.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{std::string("\x00\xFB\xFF", 3), "APv/"}}) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        EXPECT_EQ(Base64::Decode(c.text), c.bytes);
    }
}

TEST(Base64Test, RefusesTextThatIsNotCanonicalBase64) {
    // "Zh==" has the right shape, but the h leaves a set bit among those that padding discards;
    // only "Zg==" is the canonical form of that byte.
    for (const char* text : {"Zg=", "Zg", "Z===", "Zh==", "Zm9v\n", "Zm-v", "Zg==Zg==", "=Zg="}) {
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
    }
}

TEST(RawInflateTest, InflatesAndRefusesDamagedTruncatedTrailingAndOversizeStreams) {
    const std::string text(100000, 'k');
    const std::string stream = devserver::WorldArchive::RawDeflate(text);
    EXPECT_EQ(RawInflate::Inflate(stream, text.size()), text);

    // The size is a hard limit: 100000 bytes do not fit into 99999, and nothing shortened is
    // returned.
    EXPECT_THROW(RawInflate::Inflate(stream, text.size() - 1), InflateException);
    EXPECT_THROW(RawInflate::Inflate(stream.substr(0, stream.size() / 2), text.size()), InflateException);
    EXPECT_THROW(RawInflate::Inflate(stream + "junk", text.size()), InflateException);
    EXPECT_THROW(RawInflate::Inflate("\xff\xff\xff\xff", 1000), InflateException);
    EXPECT_THROW(RawInflate::Inflate("", 1000), InflateException);
}

}  // namespace
