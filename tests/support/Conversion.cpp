// Conversion fixture and byte comparison.
#include "tests/support/Conversion.h"

#include <algorithm>
#include <string_view>

#include "toolkit/Escape.h"

ConversionFixture::ConversionFixture(const TableFiles& tables) {
  for (const auto& [name, content] : tables) dir.Write(name, content);
}

// A converter passed in keeps its state from one call to the next; without one, each call starts
// afresh. Input, tables and output share the fixture's folder, and each call overwrites the last
// input.
std::string ConversionFixture::Convert(const std::string& acip, CConvertACIP* converter,
                                       RecordingHost* host) {
  dir.Write("in.acp", acip);
  RecordingHost ownHost(dir.Path("in.acp"), dir.Path("in.acp.rtf"));
  RecordingHost& h = host != nullptr ? *host : ownHost;
  // A host passed in may have been made for other paths, so both are set on every run.
  h.input = dir.Path("in.acp");
  h.output = dir.Path("in.acp.rtf");
  CConvertACIP ownConverter;
  CConvertACIP& c = converter != nullptr ? *converter : ownConverter;
  c.SetTableFolder(dir.Path());
  c.Convert(h.input, h.output, h);
  return dir.Read("in.acp.rtf");
}

std::string ConversionFixture::Body(const std::string& acip, CConvertACIP* converter,
                                    RecordingHost* host) {
  const std::string rtf = Convert(acip, converter, host);
  const std::string header = RtfHeader();
  const std::string trailer = RtfTrailer();
  // The size is tested first: a shorter output could match header and trailer with the same bytes,
  // and the subtraction below would wrap.
  if (rtf.size() < header.size() + trailer.size() || rtf.compare(0, header.size(), header) != 0 ||
      rtf.compare(rtf.size() - trailer.size(), trailer.size(), trailer) != 0) {
    return "<not a document> " + rtf;
  }
  return rtf.substr(header.size(), rtf.size() - header.size() - trailer.size());
}

void ExpectBodies(const TableFiles& tables, const std::vector<BodyCase>& cases) {
  ConversionFixture fixture(tables);
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(BytesEqual(c.body, fixture.Body(c.input)));
  }
}

::testing::AssertionResult BytesEqual(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  // When one string is the start of the other, this stops at the shorter one's size.
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  // Shows up to 20 equal bytes before the difference: i = 50 starts at 30. As from never passes i,
  // neither substr can throw.
  std::size_t from = i < 20 ? 0 : i - 20;
  return ::testing::AssertionFailure()
         << "first difference at offset " << i << " (sizes " << expected.size() << " and "
         << actual.size() << ")\n  expected: ..."
         << Escaped(std::string_view(expected).substr(from, 60)) << "\n  actual:   ..."
         << Escaped(std::string_view(actual).substr(from, 60));
}
