#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_packet_read.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/written_form_damage.h"

namespace credentials::channel_packet_read_test {
namespace {

using testing::replaced;

constexpr std::string_view kSession = "9NX5UZyygqsqpTUhTMUwBtAsk4yRl-Midf5UX8sEGoQ";

ChannelPacket packet(std::string from, std::string to, std::uint64_t sequence, std::string purpose, Bytes body) {
  return {"tavik.remote-desktop.packet.v1", std::string(kSession), std::move(from), std::move(to), sequence,
          std::move(purpose), SecretBytes(ByteView(body))};
}

std::string written(const ChannelPacket& p) { return std::string(p.payload().value().text()); }

// A password's body, whose base64 holds both "/" and "+".
const Bytes kPasswordBody = {0xfb, 0xff, 0xbf, 0x00, 'p', 'w', 0xff, 0xfe};

TEST(ChannelPacketRead, WrittenFormReaderTakesWhatTheWriterMakesAsTheSharedReaderDoes) {
  const struct {
    const char* what;
    ChannelPacket packet;
  } cases[] = {
      {"a password", packet("viewer-1", "host-1", 7, "authenticate", kPasswordBody)},
      {"no body", packet("viewer-1", "host-1", 1, "ready", {})},
      {"slashes in every text", packet("viewer/1", "/host/", 2, "request", kPasswordBody)},
      {"the largest sequence", packet("a", "b", 18446744073709551615u, "response", {1})},
      {"sequence zero", packet("a", "b", 0, "revoke", {1, 2})},
      {"empty texts and DEL", packet("", "\x7f", 3, "", {1, 2, 3})},
      {"a 64 KiB body", packet("a", "b", 4, "request", Bytes(65536, 0xff))},
  };
  for (const auto& c : cases) {
    const auto text = written(c.packet);
    EXPECT_EQ(readWrittenPacketForm(text), c.packet) << c.what;
    EXPECT_EQ(readPacketJson(text), c.packet) << c.what;
    EXPECT_EQ(ChannelPacket::fromPayload(asBytes(text)), c.packet) << c.what;
  }
}

TEST(ChannelPacketRead, TextsTheWriterEscapesOtherwiseAreLeftToTheSharedReader) {
  const struct {
    const char* what;
    ChannelPacket packet;
  } cases[] = {
      {"a non-ASCII sender", packet("\xc3\xa9t\xc3\xa9", "host", 1, "ready", {})},
      {"a quote", packet("a\"b", "host", 1, "ready", {})},
      {"a reverse solidus", packet("a\\b", "host", 1, "ready", {})},
      {"a line break", packet("a", "host", 1, "re\nady", {})},
  };
  for (const auto& c : cases) {
    const auto text = written(c.packet);
    EXPECT_FALSE(readWrittenPacketForm(text)) << c.what;
    EXPECT_EQ(ChannelPacket::fromPayload(asBytes(text)), c.packet) << c.what;
  }
}

// Every text, of any form, reads the same through the packet's reader as through the shared
// reader alone: the same packet, or refused by both.
void expectReadAsTheSharedReaderDoes(const std::string& text, const std::string& what) {
  const auto fast = ChannelPacket::fromPayload(asBytes(text));
  const auto shared = readPacketJson(text);
  EXPECT_EQ(fast, shared) << what << ": " << text;
}

TEST(ChannelPacketRead, RespelledPacketsReadAsTheSharedReaderReadsThem) {
  const auto good = packet("viewer/1", "host", 7, "authenticate", kPasswordBody);
  const auto text = written(good);
  ASSERT_EQ(text, R"({"domain":"tavik.remote-desktop.packet.v1","session":")" + std::string(kSession) +
                      R"(","from":"viewer\/1","to":"host","sequence":7,"purpose":"authenticate",)"
                      R"("body":"+\/+\/AHB3\/\/4="})");
  const std::string bodyMember = R"("body":"+\/+\/AHB3\/\/4=")";
  const struct {
    const char* what;
    std::string text;
    bool reads;
  } cases[] = {
      {"members in another order",
       replaced(text, R"("from":"viewer\/1","to":"host")", R"("to":"host","from":"viewer\/1")"), true},
      {"the body first", "{" + bodyMember + "," + replaced(text, "," + bodyMember, "").substr(1), true},
      {"white space between members", replaced(text, R"(,"to":)", R"(, "to" : )"), true},
      {"white space after the object", text + " \n", true},
      {"a slash not escaped in the body", replaced(text, R"(+\/+\/)", "+/+/"), true},
      {"a slash not escaped in a text", replaced(text, R"(viewer\/1)", "viewer/1"), true},
      {"a member name escaped", replaced(text, R"("domain")", R"("\u0064omain")"), true},
      {"the body's name escaped", replaced(text, R"("body")", R"("b\u006fdy")"), true},
      {"a letter of the body escaped", replaced(text, "AHB3", R"(\u0041HB3)"), true},
      {"a slash escaped as \\u002f", replaced(text, R"(viewer\/1)", R"(viewer\u002f1)"), true},
      {"an extra member", replaced(text, R"(,"body")", R"(,"extra":[1,{"body":"x"}],"body")"), true},
      {"sequence 7.0", replaced(text, R"("sequence":7)", R"("sequence":7.0)"), true},
      {"sequence 7e0", replaced(text, R"("sequence":7)", R"("sequence":7e0)"), true},
      {"sequence 07", replaced(text, R"("sequence":7)", R"("sequence":07)"), false},
      {"sequence -7", replaced(text, R"("sequence":7)", R"("sequence":-7)"), false},
      {"sequence 2^64", replaced(text, R"("sequence":7)", R"("sequence":18446744073709551616)"), false},
      {"sequence of thirty digits", replaced(text, R"("sequence":7)", R"("sequence":)" + std::string(30, '9')), false},
      {"sequence a string", replaced(text, R"("sequence":7)", R"("sequence":"7")"), false},
      {"body twice", replaced(text, R"(,"body")", R"(,"body":"AAAA","body")"), true},
      {"body a number", replaced(text, R"("+\/+\/AHB3\/\/4=")", "5"), false},
      {"body unpadded", replaced(text, R"(4=")", R"(4")"), false},
      {"body in the URL alphabet", replaced(text, R"(+\/+\/)", "-_-_"), false},
      {"body with an escaped line break", replaced(text, "AHB3", R"(AH\nB3)"), false},
      {"body with a raw line break", replaced(text, "AHB3", "AH\nB3"), false},
      {"body with an escaped quote", replaced(text, "AHB3", R"(AH\"B3)"), false},
      {"a NUL in a text", replaced(text, "host", std::string("ho\0st", 5)), false},
      {"an escaped NUL in a text", replaced(text, "host", R"(ho\u0000st)"), true},
      {"a lone surrogate escaped", replaced(text, "host", R"(ho\ud800st)"), false},
      {"bytes that are not UTF-8", replaced(text, "host", "ho\xff" "st"), false},
      {"a byte order mark", "\xEF\xBB\xBF" + text, false},
      {"trailing bytes", text + "x", false},
      {"a second object", text + "{}", false},
      {"inside an array", "[" + text + "]", false},
      {"no closing brace", text.substr(0, text.size() - 1), false},
      {"no body", replaced(text, R"(,"body":"+\/+\/AHB3\/\/4=")", ""), false},
      {"purpose null", replaced(text, R"("authenticate")", "null"), false},
      {"a bad escape", replaced(text, R"(viewer\/1)", R"(viewer\x1)"), false},
      {"an oversized body", replaced(text, R"(+\/+\/AHB3\/\/4=)", std::string(1 << 20, 'A')), true},
      {"an oversized body of bad base64", replaced(text, R"(+\/+\/AHB3\/\/4=)", std::string((1 << 20) + 1, 'A')),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChannelPacket::fromPayload(asBytes(c.text)).has_value(), c.reads) << c.what;
    expectReadAsTheSharedReaderDoes(c.text, c.what);
  }
}

TEST(ChannelPacketRead, TruncatedAndDamagedPacketsReadAsTheSharedReaderReadsThem) {
  const auto text = written(packet("viewer/1", "host", 7, "authenticate", kPasswordBody));
  for (std::size_t length = 0; length < text.size(); ++length) {
    EXPECT_FALSE(ChannelPacket::fromPayload(asBytes(text.substr(0, length)))) << "cut at " << length;
  }
  testing::forEachOneByteEdit(text, expectReadAsTheSharedReaderDoes);
}

}  // namespace
}  // namespace credentials::channel_packet_read_test
