/*
 * Runs SQL written with table addresses against the database. translateTableNames swaps each
 * address in a table position for the quoted SQL name the catalogue holds, and Query builds on it.
 * Query adds named conditions, prepares and binds a statement, and on open reads the whole result
 * into memory for cursor-style navigation. The prepared statement is kept until the SQL or a
 * condition changes, while plain parameters are bound again on every open or execute. The tables
 * found while preparing decide the names and kinds of matching result columns.
 */
#include "query.h"

#include "catalogue.h"

#include <optional>

namespace brix {

namespace {

// Characters of a word, so an address such as "Prac_Db\1234567" or "a.b" is read as one word.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('\\') ||
           c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('$');
}

// Words that end a list of tables.
bool endsTableList(const QString& upperWord) {
    // Join words are listed too, so after FROM a keyword is never looked up as a table.
    static const QStringList words = {"WHERE",     "GROUP", "ORDER", "HAVING", "UNION",   "LIMIT",
                                      "ON",        "USING", "SET",   "VALUES", "SELECT",  "EXCEPT",
                                      "INTERSECT", "LEFT",  "RIGHT", "INNER",  "OUTER",   "CROSS",
                                      "NATURAL",   "FULL",  "JOIN",  "AS",     "DEFAULT", "WINDOW"};
    return words.contains(upperWord);
}

// Inner double quotes are doubled: a"b becomes "a""b".
QString quotedSql(const QString& id) {
    QString s = id;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

// Scans token by token and copies string literals, "--" comments and parameters unchanged. A word
// or quoted name after FROM, JOIN, INTO or UPDATE, or after a comma of a FROM list, is replaced by
// its table's quoted SQL name. Each table found is added once to `tables`. An unknown table throws
// NotFound.
QString translateTableNames(const QString& sql, const Database& db, const QString& workingDirectory,
                            QVector<const TableDef*>* tables) {
    QString out;
    out.reserve(sql.size() + 32);
    const int n = int(sql.size());
    int i = 0;
    // expect: the next name is a table; inList: a comma brings another table (FROM a, b)
    bool expect = false, inList = false, afterTable = false;
    // listDepth is the parenthesis depth of the FROM, so commas inside "f(a, b)" never continue
    // the list.
    int listDepth = 0, depth = 0;
    auto tableName = [&](const QString& address) -> QString {
        // The working directory is tried first, then the address as given from the data root.
        const TableDef* t = db.findTable(address, workingDirectory);
        if (!t && !workingDirectory.isEmpty()) t = db.findTable(address);
        if (!t)
            throw StorageError(StorageErrorKind::NotFound,
                               QStringLiteral("Tabulka %1 neexistuje").arg(address), address);
        if (tables && !tables->contains(t)) tables->push_back(t);
        return quotedSql(t->sqlName);
    };
    while (i < n) {
        QChar c = sql[i];
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) { // string literal, '' inside
            // Without a closing quote, j reaches n, the rest is copied and the scan ends.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
            expect = false;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The newline itself is copied as whitespace in the next round, and `expect` survives
            // the comment.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('"')) {
            int j = sql.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0) j = n - 1;
            QString inner = sql.mid(i + 1, j - i - 1);
            // A quoted name in a table position is looked up without its quotes.
            if (expect) {
                out += tableName(inner);
                expect = false;
                afterTable = true;
            } else {
                out += sql.mid(i, j + 1 - i);
            }
            i = j + 1;
            continue;
        }
        if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(sql[j]))
                ++j;
            QString word = sql.mid(i, j - i);
            QString upper = word.toUpper();
            i = j;
            if (upper == QLatin1String("FROM")) {
                out += word;
                expect = true;
                inList = true;
                // Only commas at this depth continue the list.
                listDepth = depth;
                afterTable = false;
                continue;
            }
            if (upper == QLatin1String("JOIN") || upper == QLatin1String("INTO") ||
                upper == QLatin1String("UPDATE")) {
                out += word;
                expect = true;
                // JOIN keeps the list state, so "FROM a JOIN b ON ..., c" can still take c. INTO
                // and UPDATE name a single table.
                inList = upper == QLatin1String("JOIN") ? inList : false;
                afterTable = false;
                continue;
            }
            if (expect && !word.startsWith(QLatin1Char(':')) && !endsTableList(upper)) {
                out += tableName(word);
                expect = false;
                afterTable = true;
                continue;
            }
            // A clause word such as WHERE ends the list, but an alias keyword or a join word keeps
            // it open.
            if (inList && endsTableList(upper) && upper != QLatin1String("AS") &&
                upper != QLatin1String("JOIN") && upper != QLatin1String("LEFT") &&
                upper != QLatin1String("INNER") && upper != QLatin1String("OUTER") &&
                upper != QLatin1String("CROSS") && upper != QLatin1String("NATURAL") &&
                upper != QLatin1String("RIGHT") && upper != QLatin1String("FULL"))
                inList = false;
            // Any other word, such as an alias or a column, means the next word is no table.
            expect = false;
            out += word;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
            // A subquery's own FROM sets the expectation again inside the parentheses.
            expect = false; // FROM (SELECT ...)
        } else if (c == QLatin1Char(')')) {
            // Closing the parenthesis at the list's depth ends the list.
            if (depth == listDepth) inList = false;
            --depth;
        } else if (c == QLatin1Char(',')) {
            if (inList && depth == listDepth && afterTable) expect = true;
        } else if (c == QLatin1Char(':')) {
            // a parameter: copy the name through
            int j = i + 1;
            // The parameter's name is copied whole, so it is never taken as a table.
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        } else if (c == QLatin1Char(';')) {
            inList = false;
            expect = false;
        }
        out += c;
        ++i;
    }
    return out;
}

Query::Query(Database& db, const QString& sql, const QString& workingDirectory)
    : db_(db), sql_(sql), workDir_(workingDirectory) {}

void Query::setSql(const QString& sql) {
    close();
    // close always runs, but identical text keeps the prepared statement.
    if (sql != sql_) prepared_.reset();
    sql_ = sql;
}

// After the table names are translated, each ":KEY" token becomes its condition in parentheses.
// Key FILTR with "a = ? AND b = ?" gives "(a = :QC_FILTR_1 AND b = :QC_FILTR_2)".
QString Query::translatedSql(QVector<const TableDef*>* tables) const {
    QString sql = translateTableNames(sql_, db_, workDir_, tables);
    for (auto it = conditions_.constBegin(); it != conditions_.constEnd(); ++it) {
        // Each "?" of the condition becomes a parameter of its own name; the condition's text
        // holds no literals, only identifiers, operators and parameters.
        QString cond = it.value().sql;
        // An empty condition restricts nothing.
        if (cond.isEmpty()) cond = QStringLiteral("1 = 1");
        QString named;
        int n = 0;
        for (QChar c : cond) {
            if (c == QLatin1Char('?'))
                named += QStringLiteral(":QC_%1_%2").arg(it.key()).arg(++n);
            else
                named += c;
        }
        const QString token = QLatin1Char(':') + it.key();
        for (qsizetype at = sql.indexOf(token, 0, Qt::CaseInsensitive); at >= 0;
             at = sql.indexOf(token, at, Qt::CaseInsensitive)) {
            const qsizetype end = at + token.size();
            // A longer name is skipped: ":FILTR" does not match inside ":FILTR2".
            if (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == QLatin1Char('_'))) {
                at = end;
                continue;
            }
            const QString replacement = QLatin1Char('(') + named + QLatin1Char(')');
            sql.replace(at, token.size(), replacement);
            // The search resumes after the inserted text, so the condition is not scanned again.
            at += replacement.size();
        }
    }
    return sql;
}

void Query::setCondition(const QString& name, const SqlCondition& condition) {
    // A leading colon is dropped and the name upper-cased, matching the upper-cased names that
    // prepareBound looks up.
    const QString key = (name.startsWith(QLatin1Char(':')) ? name.mid(1) : name).toUpper();
    // The condition changes the SQL text, so the statement must be prepared again.
    prepared_.reset();
    // The old values of this key are removed first, because the new condition may have fewer "?".
    for (auto it = conditionValues_.begin(); it != conditionValues_.end();)
        it = it.key().startsWith(QStringLiteral("QC_") + key + QLatin1Char('_'))
                 ? conditionValues_.erase(it)
                 : std::next(it);
    conditions_.insert(key, condition);
    // A kind missing for a parameter defaults to Text.
    for (int i = 0; i < condition.params.size(); ++i)
        conditionValues_.insert(QStringLiteral("QC_%1_%2").arg(key).arg(i + 1),
                                {condition.params[i], condition.kinds.value(i, FieldKind::Text)});
}

// The first table in the order of appearance that has the column wins.
const FieldDef* Query::tableField(const QString& column) const {
    for (const TableDef* t : tables_)
        if (const FieldDef* f = t->field(column)) return f;
    return nullptr;
}

void Query::setParam(const QString& name, const QVariant& value) {
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    // Only the value is stored; it is bound on the next prepareBound without preparing again.
    params_.insert(key.toUpper(), value);
}

// Prepares once and records the tables into tables_. Every call resets the statement and binds
// every parameter again. A condition value wins over a plain parameter of the same name. An
// unnamed "?" or a parameter without a value throws NotFound.
Statement& Query::prepareBound() {
    if (!prepared_) {
        tables_.clear();
        prepared_ = std::make_unique<Statement>(db_.prepare(translatedSql(&tables_)));
    }
    Statement& st = *prepared_;
    st.reset();
    const int count = st.parameterCount();
    for (int p = 1; p <= count; ++p) {
        const QString name = st.parameterName(p).toUpper();
        if (auto c = conditionValues_.constFind(name); c != conditionValues_.constEnd()) {
            st.bind(p, c->first, c->second);
            continue;
        }
        auto it = params_.constFind(name);
        if (name.isEmpty() || it == params_.constEnd())
            throw StorageError(StorageErrorKind::NotFound,
                               QStringLiteral("Parametr %1 dotazu nemá hodnotu")
                                   .arg(name.isEmpty() ? QStringLiteral("?") : name));
        st.bindPlain(p, it.value());
    }
    return st;
}

void Query::open() {
    close();
    // The Reset guard resets the statement even when a step or a read throws.
    Statement& st = prepareBound();
    // Reset however the reading ends: a statement left on a row holds the connection's snapshot.
    struct Reset {
        Statement& st;
        ~Reset() { st.reset(); }
    } reset{st};
    // The first row first: a server describes the result's columns with it.
    bool row = st.step();
    const int cols = st.columnCount();
    fields_.resize(cols);
    QVector<bool> known(cols, false);
    for (int c = 0; c < cols; ++c) {
        FieldDef& f = fields_[c];
        // A column of a table read under its own name is named as the catalogue spells it (a
        // server gives the names in lower case) and is of the field's kind (a server's column
        // does not tell money from a float, or a logical field from a small integer).
        const FieldDef* pole = tableField(st.columnName(c));
        // A server column "castka" matching a catalogue field "Castka" takes that spelling, and
        // with a declared type the field's kind and size.
        f.name = pole ? pole->name : st.columnName(c);
        known[c] = st.declaredKind(c, &f.kind, &f.size);
        if (known[c] && pole) {
            f.kind = pole->kind;
            f.size = pole->size;
        }
        // An undeclared column stays Text until its first non-null value decides its kind.
        if (!known[c]) {
            f.kind = FieldKind::Text;
            f.size = 0;
        }
    }
    // Columns without a declared type (sums, expressions) take the type of their first value.
    QVector<bool> typed = known;
    for (; row; row = st.step()) {
        QVector<QVariant> values(cols);
        for (int c = 0; c < cols; ++c) {
            if (!typed[c] && !st.isNull(c)) {
                // The kind follows the storage class of the first non-null value. Earlier rows
                // keep an invalid QVariant in that column.
                fields_[c].kind = st.isInteger(c) ? FieldKind::LongInt
                                  : st.isReal(c)  ? FieldKind::Float
                                  : st.isBlob(c)  ? FieldKind::Blob
                                                  : FieldKind::Memo;
                typed[c] = true;
            }
            if (typed[c]) values[c] = st.column(c, fields_[c].kind);
        }
        rows_.push_back(std::move(values));
    }
    // An untyped column whose first values were blank: read the rest plainly.
    for (int c = 0; c < cols; ++c)
        if (!known[c])
            for (auto& r : rows_)
                if (r[c].isValid() && fields_[c].kind == FieldKind::LongInt &&
                    r[c].typeId() == QMetaType::Double)
                    fields_[c].kind = FieldKind::Float;
    // The query becomes active only after every row has been read, so an exception leaves it
    // closed.
    active_ = true;
    first();
}

// Rows and fields are dropped, but the prepared statement, parameters and conditions stay.
void Query::close() {
    active_ = false;
    rows_.clear();
    fields_.clear();
    pos_ = 0;
    eof_ = bof_ = true;
}

// Joins the caller's transaction if one is open; otherwise it opens its own and commits it here.
// Returns the number of changed rows.
int Query::execute() {
    close();
    // A write takes the write lock, as every write of the storage layer does.
    std::optional<Database::Transaction> tx;
    if (!db_.inTransaction()) tx.emplace(db_);
    Statement& st = prepareBound();
    st.exec();
    const qint64 changed = st.changes();
    if (tx) tx->commit();
    db_.noteWrite();
    return int(changed);
}

void Query::first() {
    pos_ = 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
}

// On the last row, next only sets eof and leaves pos_ where it is.
void Query::next() {
    bof_ = false;
    if (pos_ + 1 < rows_.size())
        ++pos_;
    else
        eof_ = true;
}

// At the first row, prior only sets bof.
void Query::prior() {
    eof_ = false;
    if (pos_ > 0)
        --pos_;
    else
        bof_ = true;
}

// pos_ is on the last row, so fieldValue still reads it while eof is true.
void Query::last() {
    // As with a table: after the last record, eof is true.
    pos_ = rows_.isEmpty() ? 0 : int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.isEmpty();
}

int Query::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An empty result or an index out of range gives an invalid QVariant.
QVariant Query::fieldValue(int index) const {
    if (rows_.isEmpty() || index < 0 || index >= fields_.size()) return QVariant();
    return rows_[pos_][index];
}

void Query::setFieldValue(int, const QVariant&) {
    throw StorageError(StorageErrorKind::State, QStringLiteral("Výsledek dotazu nelze měnit"),
                       sourceName());
}

// Lookup ignores case; an unknown name throws where fieldIndex would return -1.
Field Query::field(const QString& name) {
    int i = fieldIndex(name);
    if (i < 0)
        throw StorageError(StorageErrorKind::NotFound,
                           QStringLiteral("Pole %1 ve výsledku dotazu neexistuje").arg(name),
                           sourceName(), name);
    return Field(this, i);
}

} // namespace brix
