// Exporting a header table with the items of each header from a real data root.
#include "catalogue.h"
#include "export/table_export.h"
#include "formats/table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace brix;

namespace {

// Opens the file with formats::openTable and collects every record in file order. A failed open is
// recorded as a test failure and gives an empty list, because the loop tests r before each call to
// next.
QList<formats::Record> readAll(const QString& path) {
    QString error;
    auto r = formats::openTable(path, {}, &error);
    EXPECT_TRUE(r) << error.toStdString();
    QList<formats::Record> out;
    formats::Record rec;
    while (r && r->next(&rec))
        out << rec;
    return out;
}

TEST(TableExport, HeadersWithTheirItemsAndEmptyMasters) {
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + "/root");
    Table products(*db, "Ciselnik\\Vyrobky"), heads(*db, "Ext_Ucty\\DodListy\\Hla_DL"),
        items(*db, "Ext_Ucty\\DodListy\\Pol_DL");
    for (Table* t : {&products, &heads, &items})
        t->open();
    // A single product, number 1, which every item inserted below names in Cis_Vyr.
    products.insert();
    products.field("Cis_vyr").setInteger(1);
    products.field("Nazev").setString("Barva žlutá");
    products.field("Druh_Pol").setString("S");
    products.field("DPH").setFloat(21);
    products.field("Faktor_Bal").setInteger(1);
    products.field("Cis_Firmy").setInteger(1);
    products.post();
    // The items never set CIS_UCTU themselves, yet the last exported item is expected to hold 12.
    // So the header number comes from this link to the current head, which is why it is set before
    // any item is inserted.
    items.setMaster(&heads, "CIS_UCTU", "CIS_UCTU");
    for (int doc : {10, 11, 12}) {
        heads.insert();
        heads.field("CIS_UCTU").setInteger(doc);
        heads.field("STAV").setString("U");
        heads.post();
        // The bound doc - 9 + 1 lets i run from 1 to doc - 9. Document 10 gets 1 item, 11 gets 2
        // and 12 gets 3, six in all, and the last item (doc 12, i = 3) has Mnozstvi 4.5.
        for (int i = 1; i < doc - 9 + 1; ++i) {
            items.insert();
            items.field("PorCis").setInteger(i);
            items.field("Cis_Vyr").setInteger(1);
            items.field("Mnozstvi").setFloat(i * 1.5);
            items.post();
        }
    }
    // Moves the cursor to document 11 before exporting. The check after the loop then shows that
    // exporting all three headers leaves the cursor where it was.
    heads.findKey({11});
    for (auto format : {exporting::Format::Paradox, exporting::Format::Dbase}) {
        const QString out = dir.path() + (format == exporting::Format::Paradox ? "/px" : "/db");
        // With &items given, the export writes the headers to r.files[0] and the items of every
        // header to r.files[1]. The counts 3 and 1 + 2 + 3 are checked next.
        exporting::Result r = exporting::exportTables(format, out, heads, &items);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.masterRecords, 3);
        EXPECT_EQ(r.detailRecords, 1 + 2 + 3);
        ASSERT_EQ(r.files.size(), 2);
        EXPECT_TRUE(r.files[0].endsWith(format == exporting::Format::Paradox ? "TableHlaDL.db"
                                                                             : "TableHlaDL.dbf"));
        EXPECT_TRUE(r.files[1].contains("TablePolDL"));
        EXPECT_EQ(readAll(r.files[0]).size(), 3);
        QList<formats::Record> got = readAll(r.files[1]);
        ASSERT_EQ(got.size(), 6);
        EXPECT_EQ(got[5][0].toInt(), 12);
        // The column is found by the item table's own field index, so this check relies on the
        // export keeping the table's field order.
        EXPECT_DOUBLE_EQ(got[5][items.def().fieldIndex("Mnozstvi")].toDouble(), 4.5);
    }
    EXPECT_EQ(heads.field("CIS_UCTU").asInteger(), 11); // the position is kept

    // An empty master gives empty targets, and the text export the header line only.
    Table empty(*db, "Ext_Ucty\\PrijZb\\Hla_DLP");
    empty.open();
    // A master with no records still yields a file, with no records in it.
    exporting::Result r =
        exporting::exportTables(exporting::Format::Paradox, dir.path() + "/e", empty);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(readAll(r.files[0]).isEmpty());
    // Same directory as the Paradox export just above, with a different format. The text file
    // holds only the field names, each followed by a semicolon, and one CRLF.
    r = exporting::exportTables(exporting::Format::Text, dir.path() + "/e", empty);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QFile f(r.files[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray names;
    for (const FieldDef& field : empty.def().fields)
        names += field.name.toUtf8() + ';';
    EXPECT_EQ(f.readAll(), names + "\r\n");

    QString error;
    // exportWorkbook returns the path it wrote, or an empty string with error set.
    QString book = exporting::exportWorkbook(heads, dir.path() + "/x", &error);
    EXPECT_TRUE(book.endsWith("TableHlaDL.xlsx")) << error.toStdString();
    // A second workbook of the same table in the same directory gets a _2 suffix, so the first
    // file is not overwritten.
    EXPECT_TRUE(
        exporting::exportWorkbook(heads, dir.path() + "/x", &error).endsWith("TableHlaDL_2.xlsx"));
}

// Every table of the system goes out to each format and comes back with its record.
TEST(TableExport, EveryCatalogueTableExportsAndReadsBack) {
    QTemporaryDir dir;
    auto db = Database::open(dir.path() + "/root");
    QElapsedTimer timer;
    timer.start();
    // Inserts one record into each catalogue table, with a value chosen by field kind. The record
    // is then exported to each format and read back.
    for (const TableDef& def : db->catalogue().tables()) {
        SCOPED_TRACE(def.address().toStdString());
        Table t(*db, def.address());
        t.open();
        t.insert();
        for (const FieldDef& f : def.fields) {
            switch (f.kind) {
            case FieldKind::Text:
                // left(f.size) keeps the text within the field's declared size.
                t.field(f.name).setString(QStringLiteral("Žluťoučký kůň").left(f.size));
                break;
            case FieldKind::Memo:
            case FieldKind::FormattedMemo:
                t.field(f.name).setString("Poznámka");
                break;
            // AutoInc fields are left for the table to number.
            case FieldKind::AutoInc:
                break;
            case FieldKind::Logical:
                t.field(f.name).setValue(true);
                break;
            case FieldKind::Date:
                t.field(f.name).setValue(QDate(2026, 3, 1));
                break;
            case FieldKind::Time:
            case FieldKind::Timestamp:
                t.field(f.name).setValue(QDateTime(QDate(2026, 3, 1), QTime(8, 30)));
                break;
            case FieldKind::Blob:
                t.field(f.name).setValue(QByteArray("\x01\x02", 2));
                break;
            default: // the numbers; 1 is a product that exists
                t.field(f.name).setValue(1);
            }
        }
        t.post();
        for (auto format :
             {exporting::Format::Paradox, exporting::Format::Dbase, exporting::Format::Text}) {
            // int(format) gives each format its own output directory.
            exporting::Result r = exporting::exportTables(
                format, dir.path() + "/out" + QString::number(int(format)), t);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            // The text export is only required to succeed; it is not read back.
            if (format == exporting::Format::Text) continue;
            QList<formats::Record> got = readAll(r.files[0]);
            ASSERT_EQ(got.size(), 1);
            // Every field but the secret ones (the employees' passwords), which no export has.
            const auto verejna = std::count_if(def.fields.begin(), def.fields.end(),
                                               [](const FieldDef& f) { return !f.secret; });
            EXPECT_EQ(got[0].size(), verejna);
        }
    }
    // The whole loop over every table and format must finish within 20 seconds.
    EXPECT_LT(timer.elapsed(), 20000);
}

} // namespace
