#pragma once

// The widest of many short texts in one font, as QFontMetrics::horizontalAdvance measures each,
// without laying out every text: a list of 20,000 plates would spend 2 microseconds a text in the
// text shaper. A text of Latin-1 letters, digits and signs is first summed from what each of its
// characters adds beside the next one (the font's kerning of that pair included, each pair measured
// once per font), which is its width but for what the font does beyond pairs (a ligature of three
// letters, a contextual form): a small part of a character. The texts whose sums come that close
// to the widest are measured whole. Should one of them differ from its sum by more than that, every
// text is measured whole, in that font from then on; texts of other characters always are.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <vector>

class WidestText {
public:
    explicit WidestText(const QFont& font);
    ~WidestText();

    void add(const QString& text);
    // The width of the widest text added; 0 when none was.
    int width();

    // The pairs of one font, shared by every measuring in that font.
    struct Pairs;

private:
    // The summed width; negative when a character is not summed.
    double sum(const QString& text);

    QFontMetrics m_metrics;
    QFontMetricsF m_exact;
    std::shared_ptr<Pairs> m_pairs;
    int m_measured = 0; // the widest of the texts measured whole
    std::vector<std::pair<double, QString>> m_summed;
};
