// A data root's tables moved between the stores: the demo root to a server and from there to a
// second SQLite root keeps every record of every table, and a target with documents is refused.
#include "catalogue.h"
#include "db_commands.h"
#include "demo.h"
#include "filter.h"
#include "root_copy.h"
#include "storage_fixture.h"

#include <QTextStream>

using namespace brix;
using namespace brix::test;

namespace {

struct Outcome {
    int rc;
    QString out, err;
};

Outcome brixDb(const QStringList& args) {
    QString o, e;
    QTextStream out(&o), err(&e);
    const int rc = admin::run(args, out, err);
    out.flush();
    err.flush();
    return {rc, o, e};
}

// Every record of a table with its row number, every field as text.
QStringList records(Database& db, const TableDef& t) {
    QStringList cols{QStringLiteral("rowid")};
    QVector<FieldDef> fields;
    for (const FieldDef& f : t.fields)
        if (db.hasPhysicalColumn(t, f.name)) {
            cols << sqlIdentifier(f.name);
            fields << f;
        }
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                  .arg(cols.join(", "), sqlIdentifier(t.sqlName)));
    QStringList out;
    while (st.step()) {
        QStringList row{QString::number(st.columnInt(0))};
        for (int i = 0; i < fields.size(); ++i)
            row << st.column(i + 1, fields[i].kind).toString();
        out << row.join('|');
    }
    return out;
}

class RootCopy : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(RootCopy, TheDemoToAServerAndBackToSQLiteKeepsEveryTable) {
    const QString demo = root("demo"), server = root("server"), back = root("zpet");
    ASSERT_TRUE(VytvorDemo(demo).ok);
    {
        // A saved filter: a table the program made at run time goes along.
        auto db = Database::open(demo);
        TableDef f = Catalogue::define("Filtr", "FVyrobky", "Popis M; Mala_Velka A5");
        db->defineTable(f);
        Table t(*db, "Filtr\\FVyrobky");
        t.open();
        t.insert();
        t.field("Popis").setString("Barvy 'modré' \"a\" \\ tabulátor\there");
        t.post();
        ASSERT_TRUE(holdsDocuments(*db)) << "the demo has documents";
    }
    ASSERT_TRUE(prepareStore(server, Store::PostgreSQL));
    Outcome r = brixDb({"copy", demo, server});
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("počty i součty souhlasí")) << r.out.toStdString();
    r = brixDb({"copy", server, back});
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();

    auto a = Database::open(demo, {.create = false});
    auto b = Database::open(server, {.create = false});
    auto c = Database::open(back, {.create = false});
    ASSERT_TRUE(b->onServer());
    ASSERT_FALSE(c->onServer());
    qint64 rows = 0;
    for (const TableDef& t : a->catalogue().tables()) {
        const QStringList expected = records(*a, t);
        rows += expected.size();
        EXPECT_EQ(records(*b, t), expected) << t.address().toStdString();
        EXPECT_EQ(records(*c, t), expected) << t.address().toStdString();
    }
    EXPECT_GT(rows, 100);
    const TableDef* filtr = c->findTable("Filtr\\FVyrobky");
    EXPECT_EQ(filtr, nullptr); // not in the catalogue: its table is there, by its SQL name
    EXPECT_TRUE(c->storedTables().contains("filtr_fvyrobky"));
    c->defineTable(Catalogue::define("Filtr", "FVyrobky", "Popis M; Mala_Velka A5"));
    Table t(*c, "Filtr\\FVyrobky");
    t.open();
    EXPECT_EQ(t.field("Popis").asString(), "Barvy 'modré' \"a\" \\ tabulátor\there");

    // A root with documents is not a target; nothing of it changes.
    const QStringList before = records(*b, b->table("Sklady\\SklPol"));
    r = brixDb({"copy", back, server});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains("už obsahuje doklady")) << r.err.toStdString();
    EXPECT_EQ(records(*b, b->table("Sklady\\SklPol")), before);
}

// The tables of a root's own brix.sqlite go to the server its brix.ini now names.
TEST_F(RootCopy, ALocalRootsTablesGoToTheServerItsIniNames) {
    const QString r = root("koren");
    {
        auto db = Database::open(r);
        Table t(*db, "Ciselnik\\Sklady");
        t.open();
        t.insert();
        t.field("Cis_Sklad").setString("HL");
        t.field("Nazev").setString("Hlavní");
        t.post();
    }
    ASSERT_TRUE(prepareStore(r, Store::PostgreSQL));
    auto server = Database::open(r);
    ASSERT_TRUE(server->onServer());
    const CopyResult result = copyLocalTablesToServer(*server);
    EXPECT_TRUE(result.equal());
    Table t(*server, "Ciselnik\\Sklady");
    t.open();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field("Nazev").asString(), "Hlavní");
}

} // namespace
