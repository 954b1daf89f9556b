#pragma once

// The grid's settings object: an XML document loaded from a file, read back by named sections.
//
// The layout file of a grid, as the reference grids read it:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Settings>
//     <ReportControl>
//       <Column ItemIndex="0" Visible="1" Width="200" Order="0" Alignment="1"/>
//       <Column ItemIndex="5" Visible="1" Width="900" Order="1"/>
//     </ReportControl>
//   </Settings>
//
// Each Column names the defined column that shows the record's item ItemIndex (a column of the
// file that matches no defined column is passed over). Every other attribute is optional:
// Visible 1 shows and 0 hides the column, Width is in the grid's units (0 or more), Alignment
// 0 left, 1 centred, 2 right; Order places the column among the others (the columns with an Order
// come first, by rising Order, and the rest follow in their own order). A value that is not a
// whole number, or a Visible other than 0 and 1, makes the whole section unreadable and the grid
// keeps the columns it had.

#include <QHash>
#include <QList>
#include <QString>

// One element of the document: its name, attributes and child elements.
struct SettingsNode {
    QString name;
    QHash<QString, QString> attributes;
    QList<SettingsNode> children;
};

class GridSettings {
public:
    // An empty document to load into; only a file whose root element is `root` loads.
    void createForLoad(const QString& root);
    // True when the file was read: it exists, is well-formed XML, its root is the one asked and
    // it nests no deeper than root, section and entry. On false the document stays empty.
    bool loadFromFile(const QString& path);
    // The first child element of the root with that name; nullptr when none.
    const SettingsNode* section(const QString& name) const;

private:
    QString m_rootName = QStringLiteral("Settings");
    SettingsNode m_root;
};
