#include "platform/GridSettings.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
// Settings, its sections and their entries: the format has no deeper element. A deeper file is
// none of ours, and a tree nested without end would exhaust the stack when it is taken down.
constexpr qsizetype kMaxDepth = 3;
} // namespace

void GridSettings::createForLoad(const QString& root) {
    m_rootName = root;
    m_root = SettingsNode();
}

bool GridSettings::loadFromFile(const QString& path) {
    m_root = SettingsNode();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    // The elements open from the root down to the one being read.
    QList<SettingsNode> open;
    SettingsNode root;
    bool haveRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (open.size() >= kMaxDepth)
                return false;
            SettingsNode node;
            node.name = xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                node.attributes.insert(a.name().toString(), a.value().toString());
            open.append(node);
            break;
        }
        case QXmlStreamReader::EndElement: {
            SettingsNode done = open.takeLast();
            if (open.isEmpty()) {
                root = done;
                haveRoot = true;
            } else {
                open.last().children.append(done);
            }
            break;
        }
        default:
            break;
        }
    }
    if (xml.hasError() || !haveRoot || root.name != m_rootName)
        return false;
    m_root = root;
    return true;
}

const SettingsNode* GridSettings::section(const QString& name) const {
    for (const SettingsNode& child : m_root.children)
        if (child.name == name)
            return &child;
    return nullptr;
}
