// An SVG that would ask the renderer for seconds of drawing is refused when it is decoded, as one
// that does not parse is; logos as drawing programs write them still decode.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/base64.h"
#include "testkit/case_name.h"
#include "ui/gallery/sample_images.h"
#include "ui/image.h"

namespace ui {
namespace {

using testkit::PrintTo;

std::string svg(const std::string& body, const std::string& prologue = "") {
  return prologue +
         R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="24" height="24" )"
         R"(viewBox="0 0 24 24">)" +
         body + "</svg>";
}

std::string repeated(int times, const std::string& text) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Each level a group of ten uses of the one below: 10^levels shapes from a few hundred bytes.
std::string nestedUses(int levels) {
  std::string defs = R"(<path id="l0" d="M1 1h2v2z"/>)";
  for (int l = 1; l <= levels; ++l) {
    defs += "<g id=\"l" + std::to_string(l) + "\">" +
            repeated(10, "<use xlink:href=\"#l" + std::to_string(l - 1) + "\"/>") + "</g>";
  }
  return svg("<defs>" + defs + "</defs><use xlink:href=\"#l" + std::to_string(levels) + "\"/>");
}

// Each use draws the one before it: one shape, `length` references deep.
std::string useChain(int length) {
  std::string body = R"(<rect id="u0" width="2" height="2"/>)";
  for (int i = 1; i <= length; ++i) {
    body += "<use id=\"u" + std::to_string(i) + "\" href=\"#u" + std::to_string(i - 1) + "\" x=\"0.1\"/>";
  }
  return svg(body);
}

std::string filtered(int filters) {
  std::string defs, shapes;
  for (int i = 0; i < filters; ++i) {
    const std::string id = "f" + std::to_string(i);
    defs += "<filter id=\"" + id + "\"><feGaussianBlur stdDeviation=\"5\"/><feMorphology radius=\"3\"/></filter>";
    shapes += "<rect width=\"24\" height=\"24\" filter=\"url(#" + id + ")\"/>";
  }
  return svg("<defs>" + defs + "</defs>" + shapes);
}

// A vector drawing program's export: its namespaces as entities, classes in a style sheet
// painting with gradients, a few hundred shapes.
std::string exported() {
  const std::string prologue =
      R"(<?xml version="1.0" encoding="utf-8"?><!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" )"
      R"("http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd" [<!ENTITY ns_extend "http://ns.example.com/Extensibility/1.0/">]>)";
  std::string body = R"(<style>.a{fill:url(#g1)}.b{fill:url(#g2);stroke:#000}</style><defs>)"
                     R"(<linearGradient id="g1"><stop offset="0"/><stop offset="0.5" stop-color="#333"/><stop offset="1"/></linearGradient>)"
                     R"(<radialGradient id="g2" xlink:href="#g1"/></defs><metadata><x xmlns:e="&ns_extend;"/></metadata>)";
  for (int i = 0; i < 300; ++i) body += "<path class=\"" + std::string(i % 2 ? "a" : "b") + "\" d=\"M1 1h2v2z\"/>";
  return svg(body, prologue);
}

// A picture embedded in the document as a data URL, its Base64 broken into lines as exports do.
std::string embedding(const std::string& type, const std::string& bytes) {
  std::string base64 = base::base64Encode(bytes);
  for (std::size_t at = 76; at < base64.size(); at += 77) base64.insert(at, "\n");
  return svg(R"svg(<image width="24" height="24" xlink:href="data:)svg" + type + ";base64," + base64 + "\"/>");
}

// A one-pixel GIF whose header claims a screen of width × height.
std::string gifClaiming(int width, int height) {
  std::string gif = samples::solidGif(1, 1, {{0xff0000, 5}});
  gif[6] = static_cast<char>(width & 0xff);
  gif[7] = static_cast<char>(width >> 8);
  gif[8] = static_cast<char>(height & 0xff);
  gif[9] = static_cast<char>(height >> 8);
  return gif;
}

// A pipe no one writes to: reading it never ends.
std::string pipePath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / ("svg_limits_pipe_" + std::to_string(::getpid()))).string();
    ::unlink(p.c_str());
    ::mkfifo(p.c_str(), 0600);
    return p;
  }();
  return path;
}

struct LimitCase {
  std::string name;
  std::string text;
  std::string refusedFor;  // empty for a document that decodes
};

class SvgLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SvgLimits, WhatAsksTooMuchIsRefusedBeforeItIsDrawn) {
  std::string error;
  const auto image = ImageData::fromSvg(GetParam().text, &error);
  EXPECT_EQ(image.has_value(), GetParam().refusedFor.empty()) << error;
  if (!GetParam().refusedFor.empty()) {
    EXPECT_NE(error.find("asks too much of the renderer: " + GetParam().refusedFor), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, SvgLimits,
    ::testing::Values(
        LimitCase{"NestedUses", nestedUses(6), "more than 10000 elements drawn"},
        LimitCase{"ALongChainOfUses", useChain(12), "references nested more than 8 deep"},
        // The renderer draws nothing of a reference back to what is being drawn.
        LimitCase{"UsesThatGoRound", svg(R"(<g id="a"><use href="#b"/></g><g id="b"><use href="#a"/></g>)"), ""},
        LimitCase{"FiftyFilters", filtered(50), "more than 8 filters applied"},
        LimitCase{"TwentyThousandShapes", svg(repeated(20000, "<rect width=\"1\" height=\"1\"/>")), "more than 10000 elements"},
        // Entities expand into elements before the renderer sees them.
        LimitCase{"ShapesFromEntities",
                  svg(repeated(200, "&r;"), "<!DOCTYPE svg [<!ENTITY r \"" +
                                                repeated(60, "<rect width='1' height='1'/>") + "\">]>"),
                  "more than 10000 elements"},
        // Entities the renderer cannot read, read by nothing: the check would wait for ever.
        LimitCase{"AnEntityNamingAPipe", svg("&e;", "<!DOCTYPE svg [<!ENTITY e SYSTEM \"" + pipePath() + "\">]>"),
                  "an external entity"},
        LimitCase{"AParameterEntityNamingAPipe", svg("", "<!DOCTYPE svg [<!ENTITY % p SYSTEM \"" + pipePath() + "\"> %p;]>"),
                  "an external entity"},
        // The renderer decodes an embedded picture whole, whatever size it is shown at.
        LimitCase{"AnEmbeddedPictureClaimingSixtyFourMillionPixels", embedding("image/gif", gifClaiming(8000, 8000)),
                  "embedded pictures of more than 1048576 pixels"},
        LimitCase{"AnEmbeddedDocument", embedding("image/svg+xml", nestedUses(6)),
                  "an embedded picture that is not a PNG, JPEG or GIF in Base64"},
        LimitCase{"AnEmbeddedPictureOfItsOwnSize", embedding("image/png", samples::gradientPng(48, 48)), ""},
        // A style sheet may apply a filter to every element it names.
        LimitCase{"AFilterOnEveryShapeFromASheet",
                  svg(R"(<style>rect{filter:url(#f)}</style><filter id="f"><feGaussianBlur stdDeviation="4"/></filter>)" +
                      repeated(40, "<rect width=\"4\" height=\"4\"/>")),
                  "more than 8 filters applied"},
        // A marker is drawn at every vertex.
        LimitCase{"AMarkerAtThousandsOfVertices",
                  svg(R"(<marker id="m">)" + repeated(20, "<circle r=\"1\"/>") + R"svg(</marker><path marker-mid="url(#m)" d="M0 0)svg" +
                      repeated(2000, " L1 1") + "\"/>"),
                  "more than 10000 elements drawn"},
        LimitCase{"AFewUsesAndAShadow",
                  svg(R"(<defs><filter id="s"><feGaussianBlur stdDeviation="1"/><feOffset dx="1"/></filter>)"
                      R"svg(<symbol id="leaf"><path d="M2 2h4v4z"/></symbol></defs><g filter="url(#s)">)svg"
                      R"(<use href="#leaf"/><use href="#leaf" x="8"/><use href="#leaf" x="16"/></g>)"),
                  ""},
        LimitCase{"AnExportWithEntitiesAndAStyleSheet", exported(), ""},
        LimitCase{"AMarkerOnAFewVertices",
                  svg(R"svg(<marker id="m"><circle r="1"/></marker><path marker-mid="url(#m)" d="M0 0L4 4L8 0L12 4"/>)svg"),
                  ""}),
    testkit::CaseName());

}  // namespace
}  // namespace ui
