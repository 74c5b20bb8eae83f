/*
 * Holds the captions as plain data, bars and text lines with frame positions, and draws any one of
 * them onto a new canvas. The table is built once, on first use, and then shared read-only.
 * Drawing needs a font that is already loaded; it measures each line to turn the anchor into a
 * mask position, and adds the shadow last because that is computed from everything painted before
 * it.
 */
#include "layouts.h"

#include <cmath>
#include <utility>

namespace {

const Rgb paper{1.0f, 0.97f, 0.93f};  // the letters
const Rgb ink{0.02f, 0.015f, 0.04f};  // the shadow
// Positive offsets move the wide part of the shadow right and down.
const int shadowOffsetX = 4, shadowOffsetY = 6;

// Leaves vertical at false; a turned line sets it afterwards.
TextLine line(std::string text, float size, float x, float y, Align align, Rgb color,
              float tracking = 0, float opacity = 1) {
  TextLine l;
  l.text = std::move(text);
  l.size = size;
  l.x = x;
  l.y = y;
  l.align = align;
  l.color = color;
  l.tracking = tracking;
  l.opacity = opacity;
  return l;
}

// A rule centred on x that fades out toward both ends.
void addCentredRule(Caption& c, int centre, int top, int width, int height, Rgb color, float opacity) {
  // The halves meet at the centre, both at full opacity: a width of 600 around 960 covers columns
  // 660 to 959 and 960 to 1259. The width should be even, since halving an odd one loses a pixel.
  c.bars.push_back({centre - width / 2, top, width / 2, height, color, 0.0f, opacity});
  c.bars.push_back({centre, top, width / 2, height, color, opacity, 0.0f});
}

// A greeted group: a small "greetings to" over the name and a fading rule under it.
Caption greeting(std::string fileName, std::string name, Rgb accent, float x, float baseline, Align align) {
  const int rule = 520;
  // The name's baseline positions the whole group: at 900 the rule starts at row 926 and the small
  // line above sits on 765.
  const int ruleTop = static_cast<int>(baseline) + 26;
  Caption c{std::move(fileName), {}, {}};
  if (align == Align::Centre) {
    addCentredRule(c, static_cast<int>(x), ruleTop, rule, 5, accent, 0.9f);
  } else if (align == Align::Left) {
    // The rule is strongest at the side the text is anchored to and fades away from it, starting 4
    // pixels inside the anchor like the small line above the name.
    c.bars.push_back({static_cast<int>(x) + 4, ruleTop, rule, 5, accent, 0.9f, 0.0f});
  } else {
    // Mirrors the left-hand case: for x = 1770 the rule covers columns 1246 to 1765, strongest at
    // the right end.
    c.bars.push_back({static_cast<int>(x) - rule - 4, ruleTop, rule, 5, accent, 0.0f, 0.9f});
  }
  c.lines.push_back(line("greetings to", 46, x + (align == Align::Right ? -4.0f : 4.0f), baseline - 135,
                         align, accent, 4));
  c.lines.push_back(line(std::move(name), 150, x, baseline, align, paper));
  return c;
}

std::vector<Caption> buildTable() {
  const Rgb amber{1.0f, 0.68f, 0.28f};
  const Rgb cyan{0.5f, 0.9f, 1.0f};
  const Rgb green{0.55f, 1.0f, 0.7f};
  const Rgb violet{0.78f, 0.72f, 1.0f};
  const Rgb coral{1.0f, 0.5f, 0.4f};
  std::vector<Caption> table;

  Caption greetingsTo{"txt-L1Normal255HGreetings To.png", {}, {}};
  // The rule lies between the two baselines, 560 and 680, so moving either line means moving it
  // too.
  addCentredRule(greetingsTo, 960, 600, 600, 6, amber, 0.9f);
  greetingsTo.lines.push_back(line("Greetings To", 160, 960, 560, Align::Centre, paper));
  greetingsTo.lines.push_back(line("from Velmoria, with love", 50, 960, 680, Align::Centre, amber, 3));
  table.push_back(greetingsTo);

  table.push_back(greeting("txt-L2Normal255HNightfen.png", "Nightfen", violet, 150, 900, Align::Left));
  table.push_back(greeting("txt-L3Normal255HQuillmarch.png", "Quillmarch", green, 1770, 330, Align::Right));
  table.push_back(greeting("txt-L4Normal255HOtterslab.png", "Otterslab", cyan, 150, 330, Align::Left));
  table.push_back(greeting("txt-L5Normal255HAmber Vortex.png", "Amber Vortex", amber, 1770, 900, Align::Right));
  table.push_back(greeting("txt-L6Normal255HKettlebeam.png", "Kettlebeam", coral, 960, 600, Align::Centre));

  Caption creators{"txt-L7Normal255HCreators.png", {}, {}};
  addCentredRule(creators, 960, 425, 600, 5, cyan, 0.9f);
  creators.lines.push_back(line("Creators", 140, 960, 385, Align::Centre, paper));
  const char* roles[] = {"code", "music", "visuals"};
  for (int i = 0; i < 3; ++i) {
    // The rows have baselines 545, 640 and 735. Roles end at 905 and names start at 945, which
    // leaves a gutter of 40 pixels down the middle.
    const float baseline = 545.0f + 95.0f * static_cast<float>(i);
    creators.lines.push_back(line(roles[i], 58, 905, baseline, Align::Right, cyan, 2));
    creators.lines.push_back(line("Velmoria", 66, 945, baseline, Align::Left, paper));
  }
  table.push_back(creators);

  Caption title{"txt-L8Normal255HDemo Name.png", {}, {}};
  addCentredRule(title, 960, 650, 800, 4, cyan, 0.8f);
  title.lines.push_back(line("Cylindrica", 240, 960, 600, Align::Centre, paper, 6));
  title.lines.push_back(line("a real-time demo by Velmoria", 52, 960, 730, Align::Centre, cyan, 6));
  table.push_back(title);

  Caption presents{"txt-L9Normal255HVelmoria.png", {}, {}};
  presents.bars.push_back({154, 885, 560, 5, green, 0.9f, 0.0f});
  presents.lines.push_back(line("Velmoria", 180, 150, 860, Align::Left, paper));
  presents.lines.push_back(line("presents", 66, 160, 965, Align::Left, green, 14));
  table.push_back(presents);

  Caption thanks{"txt-L10Normal255VSpecial Thanks.png", {}, {}};
  // A bar's opacity varies only from left to right, so this upright one has equal ends. It spans
  // rows 240 to 839, centred on 540 like the heading beside it.
  thanks.bars.push_back({320, 240, 5, 600, amber, 0.8f, 0.8f});
  // For a turned line x and y give the centre, and its alignment is not read when drawing.
  TextLine heading = line("Special Thanks", 118, 215, 540, Align::Centre, paper, 4);
  heading.vertical = true;
  thanks.lines.push_back(heading);
  thanks.lines.push_back(line("to everyone who watched, listened", 60, 380, 515, Align::Left, paper));
  thanks.lines.push_back(line("and kept the cylinders turning.", 60, 380, 600, Align::Left, amber));
  table.push_back(thanks);

  return table;
}

}  // namespace

const std::vector<Caption>& captionTable() {
  // A local static is initialised on the first call, once even with several threads, and the
  // returned reference stays valid until the program exits.
  static const std::vector<Caption> table = buildTable();
  return table;
}

Canvas renderCaption(const Caption& caption, const Font& font) {
  Canvas canvas(captionWidth, captionHeight);
  for (const Bar& b : caption.bars) {
    canvas.bar(b.left, b.top, b.width, b.height, b.color, b.opacityLeft, b.opacityRight);
  }
  for (const TextLine& l : caption.lines) {
    int baseline = 0;
    const Mask mask = font.render(l.text, l.size, l.tracking, &baseline);
    if (l.vertical) {
      // The turned mask is as wide as it was tall, so the halves swap: a 400 x 140 mask centred on
      // (215, 540) gets left 145 and top 340.
      const int left = static_cast<int>(std::lround(l.x - static_cast<float>(mask.height) * 0.5f));
      const int top = static_cast<int>(std::lround(l.y - static_cast<float>(mask.width) * 0.5f));
      canvas.paint(mask, left, top, l.color, l.opacity, true);
      continue;
    }
    // The mask's own width includes padding and spare columns, which would shift centred and
    // right-aligned lines, so the advance is measured instead.
    const float width = font.advance(l.text, l.size, l.tracking);
    const float shift = l.align == Align::Left ? 0.0f : l.align == Align::Centre ? width * 0.5f : width;
    // Taking off the padding puts the pen, not the mask's edge, on the anchor: right-aligned at
    // 1770 with a width of 300, the mask starts at 1468 and the pen at 1470.
    const int left = static_cast<int>(std::lround(l.x - shift)) - Font::padding;
    // Lands the mask's baseline row on y: for y = 900 and a baseline 120 rows down, the mask
    // starts at row 780.
    const int top = static_cast<int>(std::lround(l.y)) - baseline;
    canvas.paint(mask, left, top, l.color, l.opacity);
  }
  canvas.addShadow(ink, shadowOffsetX, shadowOffsetY);
  return canvas;
}
