#include "platform/TextWidths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The characters summed: printable ASCII and the printable half of Latin-1 but the soft hyphen.
constexpr int kAscii = 0x7F - 0x20;
constexpr int kChars = kAscii + (0x100 - 0xA0);

int slot(char16_t c) {
    if (c >= 0x20 && c < 0x7F)
        return c - 0x20;
    if (c >= 0xA0 && c <= 0xFF && c != 0xAD)
        return kAscii + (c - 0xA0);
    return -1;
}

char16_t charOf(int slot) {
    return char16_t(slot < kAscii ? slot + 0x20 : slot - kAscii + 0xA0);
}

// Fonts whose pairs are kept.
constexpr std::size_t kFonts = 8;

const float kUnknown = std::numeric_limits<float>::quiet_NaN();

} // namespace

struct WidestText::Pairs {
    // Widths as the font lays them out, in its fractions of a pixel (exact in a float).
    std::vector<float> single = std::vector<float>(kChars, kUnknown);
    std::vector<float> pair = std::vector<float>(std::size_t(kChars) * kChars, kUnknown);
    // A text measured whole was further from its sum than allowed for: this font is measured whole.
    bool wholeOnly = false;
};

namespace {

std::shared_ptr<WidestText::Pairs> pairsOf(const QFont& font) {
    static std::vector<std::pair<QString, std::shared_ptr<WidestText::Pairs>>> fonts;
    const QString key = font.key();
    for (auto& f : fonts)
        if (f.first == key)
            return f.second;
    if (fonts.size() >= kFonts)
        fonts.erase(fonts.begin());
    fonts.emplace_back(key, std::make_shared<WidestText::Pairs>());
    return fonts.back().second;
}

} // namespace

WidestText::WidestText(const QFont& font) : m_metrics(font), m_exact(font), m_pairs(pairsOf(font)) {}

WidestText::~WidestText() = default;

double WidestText::sum(const QString& text) {
    if (m_pairs->wholeOnly || text.isEmpty())
        return -1;
    Pairs& p = *m_pairs;
    auto single = [&](int s) {
        float& w = p.single[std::size_t(s)];
        if (std::isnan(w))
            w = float(m_exact.horizontalAdvance(QString(QChar(charOf(s)))));
        return double(w);
    };
    int before = slot(text.at(0).unicode());
    if (before < 0)
        return -1;
    double total = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int s = slot(text.at(i).unicode());
        if (s < 0)
            return -1;
        float& w = p.pair[std::size_t(before) * kChars + std::size_t(s)];
        if (std::isnan(w)) {
            const QChar both[2] = {QChar(charOf(before)), QChar(charOf(s))};
            w = float(m_exact.horizontalAdvance(QString(both, 2)));
        }
        // What the character before adds when this one follows it.
        total += double(w) - single(s);
        before = s;
    }
    return total + single(before);
}

void WidestText::add(const QString& text) {
    const double s = sum(text);
    if (s < 0) {
        m_measured = std::max(m_measured, m_metrics.horizontalAdvance(text));
        return;
    }
    // Every text is kept (a copy shares its characters): should the sums prove wrong for this
    // font, each is measured whole.
    m_summed.emplace_back(s, text);
}

int WidestText::width() {
    int widest = m_measured;
    if (!m_pairs->wholeOnly && !m_summed.empty()) {
        // A sum misses what the font does beyond pairs (a ligature of three letters, a contextual
        // form), a small part of a character: `near` bounds it. The widest text then sums to at
        // least the widest sum less twice that, and every text that does is measured whole.
        const double near = m_exact.height() / 8;
        double widestSum = 0;
        for (const auto& t : m_summed)
            widestSum = std::max(widestSum, t.first);
        for (const auto& [sum, text] : m_summed) {
            if (sum < widestSum - 2 * near)
                continue;
            const double exact = m_exact.horizontalAdvance(text);
            if (std::abs(exact - sum) > near / 2) {
                // Beyond what the bound allows for: the sums cannot be trusted in this font.
                m_pairs->wholeOnly = true;
                break;
            }
            // As QFontMetrics rounds the same width to whole pixels.
            widest = std::max(widest, qRound(exact));
        }
    }
    if (m_pairs->wholeOnly)
        for (const auto& t : m_summed)
            widest = std::max(widest, m_metrics.horizontalAdvance(t.second));
    return widest;
}
