#include "records/RecordListSource.h"

#include "frame/ReportsControl.h"

namespace records {

RecordListSource::RecordListSource(const Recordset& rs, std::vector<Item> items, std::vector<qint32> ids,
                                   std::vector<qint32> textGroups, qint32 textGroupCount)
    : m_rs(rs), m_ids(std::move(ids)) {
    m_items.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Column c;
        static_cast<Item&>(c) = items[i];
        if (c.field >= 0) {
            if (i == 0 && !textGroups.empty()) {
                c.groups = std::move(textGroups);
                c.count = textGroupCount;
            } else {
                c.groups = m_rs.cellGroups(c.field, c.count);
            }
        }
        c.texts.resize(std::size_t(c.count));
        c.made.resize(std::size_t(c.count));
        m_items.push_back(std::move(c));
    }
    // The texts of the language's own words are made now, in the language shown at the fill.
    for (const Column& c : m_items)
        if (c.field >= 0 && c.form == CellForm::Done)
            for (std::size_t r = 0; r < c.groups.size() && r < m_ids.size(); ++r)
                if (!c.made[std::size_t(c.groups[r])])
                    make(int(r), c);
}

QString RecordListSource::key(int row) const {
    return MakeID(m_ids[std::size_t(row)]);
}

QString RecordListSource::make(int row, const Column& c) const {
    const auto g = std::size_t(c.groups[std::size_t(row)]);
    const QVariant v = m_rs.at(row, c.field);
    c.texts[g] = v.isNull() ? QString() : cellText(v, c.form, c.kind);
    c.made[g] = true;
    return c.texts[g];
}

QString RecordListSource::text(int row, int item) const {
    const Column& c = m_items[std::size_t(item)];
    if (c.field < 0)
        return {};
    const auto g = std::size_t(c.groups[std::size_t(row)]);
    return c.made[g] ? c.texts[g] : make(row, c);
}

} // namespace records
