/*
 * Serves a filter dialog. Each data source has its own saved-filter table at "Filtr\F<name>", with
 * fields Popis, Mala_Velka and Hledat_Cele. These functions build, recognise and open that table,
 * and list a table's filterable fields in Czech order. They also assemble expression text from
 * fields, operators, quoted literals and joins, and apply an expression or an option change to a
 * live table. Every application goes through setFilterState, which checks the expression before
 * changing anything and restores the previous filter if a step fails.
 */
#include "filter_db.h"

#include "catalogue.h"
#include "czech.h"
#include "platform.h"

#include <QRegularExpression>

#include <algorithm>

namespace brix::filtr {

// Only letters, digits and underscores are allowed. For example, "Zak_1" gives "Filtr\FZak_1",
// while "a-b" gives an empty string, which callers treat as an invalid name.
QString filterTableAddress(const QString& sourceName) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!re.match(sourceName).hasMatch()) return QString();
    return QStringLiteral("Filtr\\F") + sourceName;
}

TableDef filterTableDef(const QString& sourceName) {
    return Catalogue::define(QStringLiteral("Filtr"), QStringLiteral("F") + sourceName,
                             QStringLiteral("Popis M; Mala_Velka A5; Hledat_Cele A5"));
}

// Recognises a saved-filter table from its directory and file name. ("Filtr", "FZak") gives the
// definition for source "Zak"; any other directory, a name not starting with F in either case, or
// an invalid rest gives nullopt.
std::optional<TableDef> savedFilterTable(const QString& directory, const QString& file) {
    if (Catalogue::normalizeAddress(directory) != QLatin1String("filtr") ||
        !file.startsWith(QLatin1Char('F'), Qt::CaseInsensitive) ||
        filterTableAddress(file.mid(1)).isEmpty())
        return std::nullopt;
    return filterTableDef(file.mid(1));
}

// An invalid name throws a NotFound StorageError. Otherwise the table is defined in the database
// before it is opened, so the Table can find its definition.
std::unique_ptr<Table> openFilterTable(Database& db, const QString& sourceName) {
    const QString address = filterTableAddress(sourceName);
    if (address.isEmpty())
        throw StorageError(StorageErrorKind::NotFound,
                           QStringLiteral("Zdroj dat '%1' nemá platné jméno").arg(sourceName));
    db.defineTable(filterTableDef(sourceName));
    auto t = std::make_unique<Table>(db, address);
    t->open();
    return t;
}

QString logicalText(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Reading is trimmed and case-insensitive: " true " gives true, and any other text gives false.
bool logicalValue(const QString& text) {
    return text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QStringList fieldNames(const Table& table) {
    QStringList names;
    for (int i = 0; i < table.fieldCount(); ++i)
        if (!table.isCalculated(i) && !table.fieldDef(i).secret) names << table.fieldDef(i).name;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return czech::compare(a, b) < 0; });
    return names;
}

const QStringList& operators() {
    static const QStringList ops{QStringLiteral(">"),   QStringLiteral("<"),  QStringLiteral("= "),
                                 QStringLiteral(">="),  QStringLiteral("<="), QStringLiteral("<>"),
                                 QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("("),
                                 QStringLiteral(")")};
    return ops;
}

QString appendField(const QString& expression, const QString& field) {
    if (expression.isEmpty()) return field;
    return expression + QLatin1Char(' ') + field;
}

QString appendOperator(const QString& expression, const QString& op) {
    // An operator is never added to an empty expression, not even "(", so an expression always
    // starts with a field.
    if (expression.isEmpty()) return expression;
    return expression + QLatin1Char(' ') + op;
}

namespace {

// Switches the table's filter to text / options / on, or reports why it cannot and puts the
// previous state back.
bool setFilterState(Table& table, const QString& text, const FilterOptions& options, bool on) {
    const QString oldText = table.filter();
    const FilterOptions oldOptions = table.filterOptions();
    const bool oldOn = table.filtered();
    try {
        if (on) translateFilter(text, table.def(), options); // read it before touching anything
        // Filtering is switched off before the options and text change and is switched on again
        // last. Any StorageError from these steps falls through to the restore below.
        table.setFiltered(false);
        table.setFilterOptions(options);
        table.setFilter(text);
        table.setFiltered(on);
        return true;
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    // Restore the previous text and options, and switch filtering back on only if it was on
    // before.
    try {
        table.setFiltered(false);
        table.setFilterOptions(oldOptions);
        table.setFilter(oldText);
        if (oldOn) table.setFiltered(true);
    } catch (const StorageError&) {
        // The old filter was readable when it was set; nothing more can be done.
    }
    return false;
}

} // namespace

bool applyExpression(Table& table, const QString& expression, bool caseSensitive, bool noPartial) {
    // A blank expression switches filtering off and clears the text but keeps the current options.
    if (expression.trimmed().isEmpty())
        return setFilterState(table, QString(), table.filterOptions(), false);
    FilterOptions options;
    options.caseInsensitive = !caseSensitive;
    options.noPartialCompare = noPartial;
    return setFilterState(table, expression, options, true);
}

// Changes one option while keeping the text and the on/off state. A failure is reported inside
// setFilterState, and the result is not passed on.
void applyCaseOption(Table& table, bool caseSensitive) {
    FilterOptions options = table.filterOptions();
    options.caseInsensitive = !caseSensitive;
    setFilterState(table, table.filter(), options, table.filtered());
}

void applyPartialOption(Table& table, bool noPartial) {
    FilterOptions options = table.filterOptions();
    options.noPartialCompare = noPartial;
    setFilterState(table, table.filter(), options, table.filtered());
}

// And/Or wrap both sides in parentheses, for example "(a) and (b)". Alone returns only the added
// text and drops current.
QString joinTexts(const QString& current, const QString& added, JoinKind kind) {
    switch (kind) {
    case JoinKind::And:
        return QLatin1Char('(') + current + QLatin1String(") and (") + added + QLatin1Char(')');
    case JoinKind::Or:
        return QLatin1Char('(') + current + QLatin1String(") or (") + added + QLatin1Char(')');
    case JoinKind::Alone:
        break;
    }
    return added;
}

QString literal(const QString& value) {
    QString v = value;
    // Single quotes are doubled inside the quotes: O'Neil becomes 'O''Neil'.
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Each end is trimmed and may be blank. ("Cena", "10", "") gives "Cena >= '10'", and two blanks
// give an empty string.
QString rangeExpression(const QString& field, const QString& low, const QString& high) {
    QStringList parts;
    if (!low.trimmed().isEmpty()) parts << field + QLatin1String(" >= ") + literal(low.trimmed());
    if (!high.trimmed().isEmpty()) parts << field + QLatin1String(" <= ") + literal(high.trimmed());
    return parts.join(QLatin1String(" and "));
}

} // namespace brix::filtr
