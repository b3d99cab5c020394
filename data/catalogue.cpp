/*
 * Provides the catalogue's shared machinery: field kind names and groups, lookups by name on a
 * table definition, address normalisation, parsing of the compact field notation, and the standard
 * catalogue. Tables enter through add, which keys them by their normalised address and derives
 * their SQL name from that key. Find normalises the same way, so every spelling that normalises
 * alike reaches the same table. The standard catalogue is built once by the shared, stock, sales
 * and purchasing parts, in that order.
 */
#include "catalogue.h"
#include "catalogue_parts.h"

#include <QRegularExpression>

namespace brix {

QString fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
        return QStringLiteral("text");
    case FieldKind::SmallInt:
        return QStringLiteral("smallint");
    case FieldKind::LongInt:
        return QStringLiteral("longint");
    case FieldKind::AutoInc:
        return QStringLiteral("autoinc");
    case FieldKind::Float:
        return QStringLiteral("float");
    case FieldKind::Money:
        return QStringLiteral("money");
    case FieldKind::Logical:
        return QStringLiteral("logical");
    case FieldKind::Date:
        return QStringLiteral("date");
    case FieldKind::Time:
        return QStringLiteral("time");
    case FieldKind::Timestamp:
        return QStringLiteral("timestamp");
    case FieldKind::Memo:
        return QStringLiteral("memo");
    case FieldKind::FormattedMemo:
        return QStringLiteral("fmtmemo");
    case FieldKind::Blob:
        return QStringLiteral("blob");
    }
    return QString();
}

bool isTextKind(FieldKind k) {
    return k == FieldKind::Text || k == FieldKind::Memo || k == FieldKind::FormattedMemo;
}
bool isIntegerKind(FieldKind k) {
    return k == FieldKind::SmallInt || k == FieldKind::LongInt || k == FieldKind::AutoInc;
}
bool isNumericKind(FieldKind k) {
    return isIntegerKind(k) || k == FieldKind::Float || k == FieldKind::Money;
}

int TableDef::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const FieldDef* TableDef::field(const QString& name) const {
    int i = fieldIndex(name);
    // The pointer aims into fields and holds only while that vector is left unchanged.
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef* TableDef::index(const QString& name) const {
    for (const IndexDef& ix : indexes)
        if (ix.name.compare(name, Qt::CaseInsensitive) == 0) return &ix;
    return nullptr;
}

QString Catalogue::normalizeAddress(const QString& address) {
    // Example: " ./Ext_ucty/DodListy//Hla_DL.DB" is trimmed and lower-cased. Its slashes become
    // backslashes and the leading ".\" is dropped. The doubled backslash is merged and ".db" is
    // cut, which gives "ext_ucty\dodlisty\hla_dl".
    QString a = address.trimmed().toLower();
    a.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (a.startsWith(QLatin1String(".\\")))
        a.remove(0, 2);
    while (a.startsWith(QLatin1Char('\\')))
        a.remove(0, 1);
    a.replace(QLatin1String("\\.\\"), QLatin1String("\\"));
    // This is looped because one replace pass turns three backslashes into two.
    while (a.contains(QLatin1String("\\\\")))
        a.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    if (a.endsWith(QLatin1String(".db"))) a.chop(3);
    return a;
}

QStringList Catalogue::dataDirectories() {
    return {QStringLiteral("Banka"),
            QStringLiteral("Ciselnik"),
            QStringLiteral("Ext_Ucty\\DodListy"),
            QStringLiteral("Ext_Ucty\\FaPrij"),
            QStringLiteral("Ext_Ucty\\FaVydane"),
            QStringLiteral("Ext_Ucty\\PrijZb"),
            QStringLiteral("Filtr"),
            QStringLiteral("Int_Ucty\\Prijem"),
            QStringLiteral("Int_Ucty\\Vydej"),
            QStringLiteral("Nastaven"),
            QStringLiteral("Pokladna\\Obchod"),
            QStringLiteral("Objednav\\Prijate"),
            QStringLiteral("Objednav\\Vydane"),
            QStringLiteral("Sklady")};
}

QStringList Catalogue::otherDirectories() {
    return {QStringLiteral("ExportDbf"), QStringLiteral("Prac_Db"), QStringLiteral("Reporty")};
}

const TableDef* Catalogue::find(const QString& address, const QString& baseDirectory) const {
    QString a = normalizeAddress(address);
    // The address is looked up as given first, then under the base directory. So a bare "Hla_DL"
    // with base "Ext_Ucty\DodListy" resolves to "ext_ucty\dodlisty\hla_dl".
    auto it = byAddress_.constFind(a);
    if (it != byAddress_.constEnd()) return &tables_[it.value()];
    if (!baseDirectory.isEmpty()) {
        it = byAddress_.constFind(normalizeAddress(baseDirectory + QLatin1Char('\\') + address));
        if (it != byAddress_.constEnd()) return &tables_[it.value()];
    }
    return nullptr;
}

void Catalogue::add(TableDef def) {
    // Example: the key "ext_ucty\dodlisty\hla_dl" gets the SQL name "ext_ucty_dodlisty_hla_dl",
    // since backslashes cannot stand in an SQL name.
    QString key = normalizeAddress(def.address());
    def.sqlName = key;
    def.sqlName.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // QHash::insert replaces an existing key, so a later table with the same address wins the
    // lookup while both stay in tables_.
    byAddress_.insert(key, int(tables_.size()));
    tables_.push_back(std::move(def));
}

// Splits, trims and drops empty parts, so "A; ;B " gives A and B.
static QStringList splitList(const QString& s, QChar sep) {
    QStringList out;
    for (const QString& part : s.split(sep, Qt::SkipEmptyParts)) {
        QString t = part.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

TableDef Catalogue::define(const QString& directory, const QString& file, const QString& fields,
                           const QString& primaryKey, const QString& indexes) {
    TableDef t;
    t.directory = directory;
    t.file = file;
    // The captures are: 1 the name, 2 the kind code, 3 the size digits, 4 the decimals after a
    // dot, 5 the flags. For example, "Price $.2!" gives Price, Money, size 0, 2 decimals,
    // required. For "FM" the F alternative fails at the M, and the match backtracks to FM.
    static const QRegularExpression re(
        QStringLiteral("^(\\S+)\\s+(A|S|I|\\+|F|\\$|L|D|T|@|M|FM|B)(\\d*)(?:\\.(\\d+))?([!?#]*)$"));
    for (const QString& spec : splitList(fields, QLatin1Char(';'))) {
        auto m = re.match(spec);
        // A malformed spec stops a debug build; a release build skips that field.
        Q_ASSERT_X(m.hasMatch(), "Catalogue::define", qPrintable(spec));
        if (!m.hasMatch()) continue;
        FieldDef f;
        f.name = m.captured(1);
        const QString k = m.captured(2);
        static const QHash<QString, FieldKind> kinds = {
            {"A", FieldKind::Text},    {"S", FieldKind::SmallInt},
            {"I", FieldKind::LongInt}, {"+", FieldKind::AutoInc},
            {"F", FieldKind::Float},   {"$", FieldKind::Money},
            {"L", FieldKind::Logical}, {"D", FieldKind::Date},
            {"T", FieldKind::Time},    {"@", FieldKind::Timestamp},
            {"M", FieldKind::Memo},    {"FM", FieldKind::FormattedMemo},
            {"B", FieldKind::Blob}};
        f.kind = kinds.value(k);
        // No digits means size 0. Decimals keep the FieldDef default unless given.
        f.size = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        if (!m.captured(4).isEmpty()) f.decimals = m.captured(4).toInt();
        f.required = m.captured(5).contains(QLatin1Char('!'));
        f.optional = m.captured(5).contains(QLatin1Char('?'));
        f.secret = m.captured(5).contains(QLatin1Char('#'));
        t.fields.push_back(f);
    }
    t.primaryKey = splitList(primaryKey, QLatin1Char(';'));
    // "Name=FieldA,FieldB; Other=FieldC"
    for (const QString& ix : splitList(indexes, QLatin1Char(';'))) {
        // For example, "Doklad=Druh_Dokl,Cis_Dokl" gives index Doklad on two fields. A part
        // without "=" is ignored.
        int eq = ix.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        t.indexes.push_back({ix.left(eq).trimmed(), splitList(ix.mid(eq + 1), QLatin1Char(','))});
    }
    return t;
}

namespace catalogue_parts {

void productMustExist(TableDef& t) {
    t.foreignKeys.push_back({QStringLiteral("Cis_Vyr"), QStringLiteral("Ciselnik\\Vyrobky"),
                             QStringLiteral("Cis_vyr")});
}

void hasDetails(TableDef& t, const QString& detail, const QString& masterFields,
                const QString& detailFields) {
    // This is a plain split, unlike splitList: nothing is trimmed or dropped, so both lists must
    // be written without spaces.
    t.detailRules.push_back(
        {detail, masterFields.split(QLatin1Char(';')), detailFields.split(QLatin1Char(';'))});
}

} // namespace catalogue_parts

namespace {

using namespace catalogue_parts;

Catalogue build() {
    Catalogue c;
    addShared(c);
    addStockDocuments(c);
    addSalesDocuments(c);
    addPurchasingDocuments(c);
    return c;
}

} // namespace

const Catalogue& Catalogue::standard() {
    // A function-local static is built on the first call only, and C++ serialises concurrent first
    // calls.
    static const Catalogue c = build();
    return c;
}

} // namespace brix
