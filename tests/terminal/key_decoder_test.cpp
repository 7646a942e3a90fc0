/*
 * Plays bytes into a KeyDecoder and compares the keys that come out. Decode runs each row of the
 * table on a fresh decoder: it feeds a burst, reports the end of bytes, then takes out the keys
 * that are ready, so state can carry from one burst to the next but not from one row to another.
 * The two single tests at the end drive the decoder by hand, because the table sees finished keys
 * and not whether a sequence is still open.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace sv {
namespace {

// A character key has scan code 0 and an Ext key has character 0, so comparing whole keys also
// tells the two kinds apart.
Key Char(char c) { return Key{c, 0}; }
Key Ext(uint8_t scan) { return Key{0, scan}; }

// Bytes as they arrive, in bursts: after each burst the terminal stays
// silent, so the reader reports the end of bytes.
struct DecodeCase {
  // Also the source of the gtest name, where punctuation and spaces become '_': two names must
  // differ in more than those, as gtest wants them unique.
  const char* name;
  // Where a row is split matters: "\x1b[A" in one burst is the Up arrow, while "\x1b[" and "A" in
  // two bursts give the character 'A'.
  std::vector<std::string> bursts;
  std::vector<Key> keys;
};

std::vector<Key> Decode(const std::vector<std::string>& bursts) {
  // One decoder serves all bursts of a row; that is how "\r" and "\n" in separate bursts can still
  // come out as a single Enter.
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const std::string& burst : bursts) {
    // Where char is signed, '\xc3' is -61; the cast turns it back into the byte 195.
    for (char c : burst) decoder.Feed(static_cast<uint8_t>(c));
    // Must come before the keys are taken: a lone Esc becomes a key only here, and after the last
    // burst there is no later round to collect it.
    decoder.EndOfBytes();
    while (std::optional<Key> key = decoder.TakeKey()) keys.push_back(*key);
  }
  return keys;
}

class KeyDecoderTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTable, DecodesBytesToKeys) {
  const DecodeCase& c = GetParam();
  // The lists are compared whole, so a surplus key fails like a missing one.
  EXPECT_EQ(Decode(c.bursts), c.keys) << c.name;
}

// A hex escape in a literal swallows every hex digit after it, so a byte followed by 0-9 or a-f
// needs a split literal. The NUL row passes its length, 3, since a plain C string would end at the
// NUL.
const DecodeCase kCases[] = {
    {"printable keys", {"a1 ,."}, {Char('a'), Char('1'), Char(' '), Char(','), Char('.')}},
    {"CR is Enter", {"\r"}, {Char(kEnterKey)}},
    {"LF is Enter", {"\n"}, {Char(kEnterKey)}},
    {"pasted CR LF lines are one Enter each", {"0\r\n10\r\n"},
     {Char('0'), Char(kEnterKey), Char('1'), Char('0'), Char(kEnterKey)}},
    {"CR LF split over two bursts", {"\r", "\n"}, {Char(kEnterKey)}},
    {"LF CR and CR CR are two Enters each", {"\n\r\r"},
     {Char(kEnterKey), Char(kEnterKey), Char(kEnterKey)}},
    {"LF after an Esc sequence ended by CR", {"\x1b[\r\n"}, {Char(kEnterKey)}},
    {"DEL is Backspace", {"\x7f"}, {Char(kBackspaceKey)}},
    {"BS is Backspace", {"\b"}, {Char(kBackspaceKey)}},
    {"tab and Ctrl-A pass", {"\t\x01"}, {Char('\t'), Char('\x01')}},
    {"NUL is dropped", {std::string("a\0b", 3)}, {Char('a'), Char('b')}},

    {"Esc alone", {"\x1b"}, {Char(kEscapeKey)}},
    {"Esc twice", {"\x1b\x1b"}, {Char(kEscapeKey), Char(kEscapeKey)}},
    {"Esc then a key in the same burst", {"\x1bx"}, {Char(kEscapeKey), Char('x')}},
    {"Esc then Enter", {"\x1b\r"}, {Char(kEscapeKey), Char(kEnterKey)}},
    {"Esc then an arrow", {"\x1b\x1b[A"}, {Char(kEscapeKey), Ext(kScanUp)}},

    {"CSI arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"},
     {Ext(kScanUp), Ext(kScanDown), Ext(kScanRight), Ext(kScanLeft)}},
    {"SS3 arrows", {"\x1bOA\x1bOB\x1bOC\x1bOD"},
     {Ext(kScanUp), Ext(kScanDown), Ext(kScanRight), Ext(kScanLeft)}},
    {"Home and End, letter forms", {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1H"},
     {Ext(kScanHome), Ext(kScanEnd), Ext(kScanHome), Ext(kScanEnd), Ext(kScanHome)}},
    {"Home and End, tilde forms", {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
     {Ext(kScanHome), Ext(kScanEnd), Ext(kScanHome), Ext(kScanEnd)}},
    {"Insert Delete PageUp PageDown", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
     {Ext(kScanInsert), Ext(kScanDelete), Ext(kScanPageUp), Ext(kScanPageDown)}},
    {"F1-F4 SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"},
     {Ext(kScanF1), Ext(kScanF2), Ext(kScanF3), Ext(kScanF4)}},
    {"F1-F5 tilde", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"},
     {Ext(kScanF1), Ext(kScanF2), Ext(kScanF3), Ext(kScanF4), Ext(kScanF5)}},
    {"F6-F12 tilde", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
     {Ext(kScanF6), Ext(kScanF7), Ext(kScanF8), Ext(kScanF9), Ext(kScanF10), Ext(kScanF11),
      Ext(kScanF12)}},
    {"F1-F5 Linux console", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
     {Ext(kScanF1), Ext(kScanF2), Ext(kScanF3), Ext(kScanF4), Ext(kScanF5)}},

    {"modified arrow dropped", {"a\x1b[1;5Ab"}, {Char('a'), Char('b')}},
    {"modified F1 dropped", {"\x1bO2Px"}, {Char('x')}},
    {"unknown tilde number dropped", {"\x1b[99~\x1b[16~x"}, {Char('x')}},
    {"numbers of up to three digits, zeros leading", {"\x1b[005~\x1b[024~\x1b[0005~x"},
     {Ext(kScanPageUp), Ext(kScanF12), Char('x')}},
    {"unknown final dropped", {"\x1b[Z\x1bOxy"}, {Char('y')}},
    {"mouse report dropped", {"\x1b[<0;12;7Mq"}, {Char('q')}},
    {"overlong sequence dropped", {"\x1b[" + std::string(40, '1') + "~z"}, {Char('z')}},
    {"sequence cut by a new one", {"\x1b[12\x1b[B"}, {Ext(kScanDown)}},
    {"sequence cut by Enter", {"\x1b[2\r"}, {Char(kEnterKey)}},
    {"pause inside CSI drops it", {"\x1b[", "A"}, {Char('A')}},
    {"pause inside SS3 drops it", {"\x1bO", "P"}, {Char('P')}},
    {"UTF-8 characters dropped", {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z"}, {Char('a'), Char('z')}},
    {"bytes outside UTF-8 dropped", {"\xff\x80\xc0x"}, {Char('x')}},
    {"cut UTF-8 character dropped", {"\xe2\x82y", "\xc3", "w"}, {Char('y'), Char('w')}},

    // What terminals answer to the queries at start, late or unasked.
    {"terminal answers dropped",
     {"\x1b[?63;1;2;4;6;9;15;16;22;28c\x1b[?2;0;1000;1000S\x1b[6;20;9t\x1b[4;400;639t"
      "\x1b_Gi=31;OK\x1b\\k"},
     {Char('k')}},
    {"string answers up to BEL dropped", {"\x1b]11;rgb:0000/0000/0000\x07\x1bP1$r0m\x1b\\z"},
     {Char('z')}},
    {"string cut by a pause ends there", {"\x1b_Gi=31;O", "k"}, {Char('k')}},
    {"ESC inside a string begins a sequence", {"\x1b_Gi=31\x1b[A"}, {Ext(kScanUp)}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyDecoderTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                           std::string name = info.param.name;
                           // Gtest names take letters, digits and '_': "F1-F4 SS3" becomes
                           // F1_F4_SS3. The cast is needed because isalnum is undefined for
                           // negative values other than EOF.
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  // Bytes of one sequence may come in separate reads; only a pause ends it.
  KeyDecoder decoder;
  // The cut falls inside the number 15, with no EndOfBytes between the halves. If the 1 were lost,
  // 5~ would read as Page Up instead of F5.
  for (char c : std::string("\x1b[1")) decoder.Feed(static_cast<uint8_t>(c));
  EXPECT_TRUE(decoder.in_sequence());
  EXPECT_FALSE(decoder.has_key());
  for (char c : std::string("5~")) decoder.Feed(static_cast<uint8_t>(c));
  // The final '~' closes the sequence by itself, without a pause.
  EXPECT_FALSE(decoder.in_sequence());
  EXPECT_EQ(decoder.TakeKey(), Ext(kScanF5));
  EXPECT_EQ(decoder.TakeKey(), std::nullopt);
}

TEST(KeyDecoder, LoneEscWaitsForThePause) {
  KeyDecoder decoder;
  // This byte may be the Esc key or the start of a sequence, so no key is ready until EndOfBytes
  // settles it.
  decoder.Feed(0x1b);
  EXPECT_TRUE(decoder.in_sequence());
  EXPECT_FALSE(decoder.has_key());
  decoder.EndOfBytes();
  EXPECT_FALSE(decoder.in_sequence());
  EXPECT_EQ(decoder.TakeKey(), Char(kEscapeKey));
}

}  // namespace
}  // namespace sv
