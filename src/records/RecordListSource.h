#pragma once

// The rows of a record list as the recordset it was filled from holds them: the list keeps the
// recordset and makes a cell's text (through cellText, as a fill would) only when it is first
// shown, sorted, measured or read, once for each distinct cell of a column. A list of 20,000
// deadlines then formats the rows on screen and the distinct texts its columns are measured by,
// not 140,000 cells.

#include "interfaces/data/Recordset.h"
#include "platform/RowsModel.h"
#include "records/RecordListFill.h"

#include <vector>

namespace records {

class RecordListSource : public RowsModel::Source {
public:
    // What one cell of a row shows: the recordset's field (-1: the cell stays empty) in a form.
    struct Item {
        int field = -1;
        CellForm form = CellForm::Plain;
        tables::Stored kind = tables::Stored::Text;
    };

    // Row r of the list is row r of `rs` and has the key "ID:" + ids[r]. The groups of item 0 may
    // be given when the caller has them already (`textGroups`, `textGroupCount`).
    RecordListSource(const Recordset& rs, std::vector<Item> items, std::vector<qint32> ids,
                     std::vector<qint32> textGroups = {}, qint32 textGroupCount = 0);

    int items() const override { return int(m_items.size()); }
    QString key(int row) const override;
    QString text(int row, int item) const override;
    int groups(int item) const override { return m_items[std::size_t(item)].count; }
    int group(int row, int item) const override {
        const Column& c = m_items[std::size_t(item)];
        return c.field < 0 ? 0 : c.groups[std::size_t(row)];
    }

private:
    struct Column : Item {
        std::vector<qint32> groups; // of each row
        qint32 count = 1;
        // The text of each group, once made.
        mutable std::vector<QString> texts;
        mutable std::vector<bool> made;
    };
    QString make(int row, const Column& c) const;

    Recordset m_rs;
    std::vector<Column> m_items;
    std::vector<qint32> m_ids;
};

} // namespace records
