// The product register over 100,000 products: its first screen, a prefix search to the last
// row, a name range, the chooser with a text, the quick search "ab", the code tree, and the
// bulk code and VAT changes over the view of one code designation (1,000 products). Each
// baseline is the same work done with raw SQLite in the same process.
#include "database.h"
#include "datacis.h"
#include "formul_vyr_sql.h"
#include "formul_vyrobky.h"
#include "grid_model.h"
#include "rejstrik_vyrobku.h"
#include "scripted.h"
#include "stranka_rejstriku.h"
#include "table.h"
#include "vyber_vyrobek.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace brix;

namespace {

// Products are numbered 1 to kVyrobku, and every generated field below is computed from that
// number, so any product's values can be worked out from its number alone.
constexpr int kVyrobku = 100000;
// Kod_Ozn1 is written as KOD followed by i % kKodu in three digits. That gives 100 codes of 1,000
// products each: product 7 gets KOD007, as do 107, 207 and so on up to 99907.
constexpr int kKodu = 100; // 1,000 products a code designation

// Holds the temporary database shared by every benchmark in this process. Members are destroyed in
// reverse order, so dm goes first, then db, and the directory db lives in is removed last.
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    // Built only after the commit, over the already filled database.
    std::unique_ptr<TDataCis> dm;
    // SQL name of the product table, resolved once and pasted into every raw query.
    QString vyrobky;

    Data() {
        db = Database::open(dir.path());
        // Durability is switched off for the connection. This speeds the 100,000 inserts and every
        // timed write alike, and the raw baselines use the same connection and the same setting.
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        vyrobky = db->table(QStringLiteral("Ciselnik\\Vyrobky")).sqlName;
        // All inserts run in one transaction, committed at tx.commit().
        Database::Transaction tx(*db);
        // Prepared once and rebound for each product. Columns not bound here are fixed literals in
        // the VALUES list.
        Statement st = db->prepare(
            QStringLiteral(
                "INSERT INTO \"%1\" (Cis_vyr, ObjCis, Nazev, Kod_Ozn1, Kod_Ozn2, "
                "Druh_Pol, DPH, NC_Netto, Faktor_Bal, CenaZa, MO_Marze, MO_Cena, "
                "PC_Zakl, Cis_Firmy, PC_VynSkup) VALUES (?,?,?,?,?,'S',?,?,1,1,10,?,?,1,?)")
                .arg(vyrobky));
        // A name is the word chosen by i % 7 followed by the number: product 14 is "Abeceda 14",
        // 13 is "Abraziv 13" and 95 is "Tmel 95".
        const char* slova[] = {"Abeceda", "Barva", "Lak", "Ředidlo", "Tmel", "Štětec", "Abraziv"};
        for (int i = 1; i <= kVyrobku; ++i) {
            st.bindPlain(1, i);
            // Order numbers are zero-padded to six digits: product 42 gets OBJ000042 and the last
            // gets OBJ100000.
            st.bindPlain(2, QStringLiteral("OBJ%1").arg(i, 6, 10, QLatin1Char('0')));
            st.bindPlain(3, QStringLiteral("%1 %2").arg(QString::fromUtf8(slova[i % 7])).arg(i));
            st.bindPlain(4, QStringLiteral("KOD%1").arg(i % kKodu, 3, 10, QLatin1Char('0')));
            // The second code cycles through 13 values, K2-0 to K2-12.
            st.bindPlain(5, QStringLiteral("K2-%1").arg(i % 13));
            // Every product divisible by 3 gets 22 and the rest 21. In the view of code 9, product
            // 9 has 22 and product 109 has 21, which is why the VAT benchmarks reset their rows
            // first.
            st.bindPlain(6, i % 3 ? 21 : 22);
            st.bindPlain(7, 100 + i % 50);
            st.bindPlain(8, 134.2);
            st.bindPlain(9, 120.0);
            st.bindPlain(10, i % 40);
            st.step();
            // reset() after step() lets the same statement take the next product's bindings.
            st.reset();
        }
        tx.commit();
        dm = std::make_unique<TDataCis>(*db);
    }
};

// The data is built on the first call and then shared by every benchmark for the rest of the
// process.
Data& data() {
    static Data d;
    return d;
}

// The write-ahead log emptied into the database outside the timed part: a timed write then never
// pays for the checkpoint of writes made before it (the VAT change resets its rows first, which
// its raw baseline does not need).
void bezZapisuPredem(sqlite3* h) {
    sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Prepares sql, steps it to the end touching each column, then finalizes it, so each call includes
// the prepare as well as the full read.
void krok(sqlite3* h, const QByteArray& sql, benchmark::State& state) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(h));
    // Every column of every row is read, as a grid or a query reads its rows.
    const int sloupcu = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sloupcu; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
}

// grab() forces the widget to paint, so the time includes rendering the visible rows, not only
// loading them.
void BM_FirstScreen(benchmark::State& state) {
    ScriptedPlatform ui;
    ScopedPlatform use(ui);
    TFormulVyrobky form(*data().dm);
    form.resize(1000, 600);
    // Each iteration opens and closes the register and shows and hides the form, so every
    // iteration starts from a closed table.
    for (auto _ : state) {
        form.openRegister();
        form.show();
        QImage screen = form.grab().toImage();
        benchmark::DoNotOptimize(screen.bits());
        form.closeRegister();
        form.hide();
    }
}

// Does what a sorted first screen needs: the row count for the grid and the first 64 rows in the
// register's sort order.
void BM_FirstScreenRaw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    const QByteArray count =
        QStringLiteral("SELECT count(*) FROM \"%1\"").arg(data().vyrobky).toUtf8();
    const QByteArray page = QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY Kod_Ozn1, "
                                           "Kod_Ozn2, Nazev LIMIT 64")
                                .arg(data().vyrobky)
                                .toUtf8();
    for (auto _ : state) {
        krok(h, count, state);
        krok(h, page, state);
    }
}

// What the register's grid reads of the table for its first screen, the same work as the raw
// baseline: the table opened in the register's order, the count, every column of a screen.
void BM_FirstScreenData(benchmark::State& state) {
    Table& t = *data().dm->TableVyr;
    for (auto _ : state) {
        // The sort is set again before each open() because the table is closed at the end of every
        // iteration.
        t.setIndexFieldNames(QStringLiteral("Kod_Ozn1;Kod_Ozn2;Nazev"));
        t.open();
        GridModel m(t);
        // Reads at most 64 rows, the page the raw baseline fetches, and every column of each.
        const int radku = std::min(m.rowCount(), 64);
        for (int r = 0; r < radku; ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                benchmark::DoNotOptimize(m.data(m.index(r, c)));
        t.close();
    }
}

// Measures a search by order number that has to walk to the very last product.
void BM_PrefixSearchLastRow(benchmark::State& state) {
    ScriptedPlatform ui;
    ScopedPlatform use(ui);
    TFormulVyrobky form(*data().dm);
    // The register is opened once outside the loop, so only the search is timed.
    form.openRegister();
    form.setSearchField(QStringLiteral("ObjCis"));
    for (auto _ : state) {
        // Each search starts from the first row, so every iteration covers the same distance.
        form.table().first();
        // The text is lower case while the stored value is OBJ100000. The check below passes only
        // if the search still lands on that product.
        form.EditHledej->setText(QStringLiteral("obj100000"));
        form.EditHledejExit();
        if (form.table().field(QStringLiteral("Cis_vyr")).asInteger() != kVyrobku)
            state.SkipWithError("the last product was not found");
    }
    form.closeRegister();
}

void BM_NameRange(benchmark::State& state) {
    ScriptedPlatform ui;
    ScopedPlatform use(ui);
    TFormulVyrobky form(*data().dm);
    form.resize(1000, 600);
    form.openRegister();
    form.show();
    // The register's page widget, found among the form's children, which offers the range filter.
    auto* stranka = form.findChild<RejstrikVyrobku*>();
    for (auto _ : state) {
        // The scripted platform answers the next input prompt for Rozsah with this text, so
        // RozsahVyrobku runs without waiting for a person.
        ui.answerInput(QStringLiteral("tmel 99"), QStringLiteral("Rozsah"));
        stranka->RozsahVyrobku(QStringLiteral("NAZEV"), true, false, true);
        QImage screen = form.grab().toImage();
        benchmark::DoNotOptimize(screen.bits());
        // Clearing the filter returns the register to its full view before the next iteration.
        form.bezFiltruClick();
    }
    form.closeRegister();
}

void BM_ChooserWithText(benchmark::State& state) {
    ScriptedPlatform ui;
    ScopedPlatform use(ui);
    TFormulVyrobky form(*data().dm);
    form.resize(1000, 600);
    for (auto _ : state) {
        // The chooser opens a modal dialog. This scripted answer paints it once, then accepts it
        // so VyberVyrobek can return.
        ui.answerModal([](QDialog& d) {
            QImage screen = d.grab().toImage();
            benchmark::DoNotOptimize(screen.bits());
            d.accept();
        });
        if (!VyberVyrobek(form, *data().dm, true, QStringLiteral("štětec 9999")))
            state.SkipWithError("nothing chosen");
    }
    // TableVyr belongs to the shared TDataCis rather than to the form, so it is closed here
    // explicitly.
    data().dm->TableVyr->close();
}

void BM_QuickSearchAb(benchmark::State& state) {
    ScriptedPlatform ui;
    ScopedPlatform use(ui);
    // Built once; each iteration opens it with a fresh query and closes it again.
    QVyr q(*data().db);
    for (auto _ : state) {
        q.open(SestavDotazVyrSQL(QStringLiteral("Cis_vyr"), QString(), QStringLiteral("ab"),
                                 QString(), QString()));
        // Only the first 30 rows of column 1 are read.
        for (int r = 0; r < 30; ++r)
            benchmark::DoNotOptimize(q.data(q.index(r, 1)));
        q.close();
    }
}

// The quick search's first page as raw SQLite reads it: the grid reads no count.
void BM_QuickSearchAbRaw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    // Matches names starting with AB regardless of case. From the names Data writes, those are the
    // Abeceda (i % 7 == 0) and Abraziv (i % 7 == 6) products, about two rows in seven, so the scan
    // in Cis_vyr order reaches 64 matches early.
    const QByteArray page =
        QStringLiteral("SELECT Cis_vyr, Nazev, Kod_Ozn1, Kod_Ozn2, Kod_Ozn3, "
                       "Druh_Pol, DPH, MinZas, DruhMn, CenaZa, Cis_Firmy, "
                       "PC_Zakl, Dat_Zmen, MO_Cena, SklZas_Ks, SklZas_Kc, "
                       "Objednano, Rezervace, DisponMn FROM \"%1\" WHERE "
                       "upper(Nazev) like 'AB%' escape '\\' ORDER BY Cis_vyr LIMIT 64")
            .arg(data().vyrobky)
            .toUtf8();
    for (auto _ : state)
        krok(h, page, state);
}

// At setup Kod_Ozn1 took exactly kKodu distinct values, so the root must have that many children.
void BM_CodeTree(benchmark::State& state) {
    for (auto _ : state) {
        const UzelStromu u = StromKodovychOznaceni(*data().db);
        if (u.deti.size() != size_t(kKodu)) state.SkipWithError("wrong tree");
    }
}

// Lists the product numbers whose Kod_Ozn1 was written as code kod. For kod 7 that is 7, 107, ...,
// 99907, which is 1,000 numbers. For kod 0 the list starts at kKodu, since no product 0 exists.
std::vector<qint64> pohledKodu(int kod) {
    std::vector<qint64> c;
    for (int i = kod ? kod : kKodu; i <= kVyrobku; i += kKodu)
        c.push_back(i);
    return c;
}

// The four write benchmarks use views of codes 7, 8, 9 and 11, so no two of them update the same
// rows.
void BM_BulkCodeChange(benchmark::State& state) {
    const std::vector<qint64> cisla = pohledKodu(7);
    int n = 0;
    for (auto _ : state) {
        // Alternates between KOD107 (n even) and KOD7 (n odd), so every run writes a value that
        // differs from what is stored.
        const VysledekZmeny v =
            HromadnaZmenaKodu(*data().db, cisla, QStringLiteral("KOD%1").arg(n++ % 2 ? 7 : 107));
        // Every one of the 1,000 listed products must be reported as changed.
        if (!v.ok || v.zmeneno != int(cisla.size())) state.SkipWithError("not changed");
    }
}

void BM_BulkCodeChangeRaw(benchmark::State& state) {
    const std::vector<qint64> cisla = pohledKodu(8);
    sqlite3* h = data().db->handle();
    const QByteArray sql =
        QStringLiteral("UPDATE \"%1\" SET Kod_Ozn1 = ?, Posl_Zmena = ? WHERE Cis_vyr = ?")
            .arg(data().vyrobky)
            .toUtf8();
    int n = 0;
    for (auto _ : state) {
        // One transaction per iteration, with the statement prepared inside the timed part.
        Database::Transaction tx(*data().db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        // Alternates KOD108 and KOD008, so each run changes what the previous run wrote.
        const QByteArray kod = (n++ % 2 ? "KOD008" : "KOD108");
        for (qint64 c : cisla) {
            sqlite3_bind_text(st, 1, kod.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, "2026-12-10 12:00:00.000", -1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 3, c);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        tx.commit();
    }
}

// The rows of the view back at 22 % by their keys, outside the timed part, so that the change
// changes them (an update to the same values would write no page); a scan of the whole table
// would leave the cache with other pages than the timed part needs.
void naZpet(sqlite3* h, const std::vector<qint64>& cisla) {
    const QByteArray sql =
        QStringLiteral("UPDATE \"%1\" SET DPH = 22 WHERE Cis_vyr = ?").arg(data().vyrobky).toUtf8();
    sqlite3_stmt* z = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &z, nullptr);
    // The 1,000 resets commit as one transaction.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (qint64 c : cisla) {
        sqlite3_bind_int64(z, 1, c);
        sqlite3_step(z);
        sqlite3_reset(z);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(z);
    bezZapisuPredem(h);
}

// Of the view of code 9, only every third product (9, 309, ...) starts at 22; naZpet puts them all
// there before each timed run.
void BM_VatChange(benchmark::State& state) {
    const std::vector<qint64> cisla = pohledKodu(9);
    sqlite3* h = data().db->handle();
    for (auto _ : state) {
        state.PauseTiming();
        naZpet(h, cisla);
        state.ResumeTiming();
        // Every row was set to 22 just before, so all 1,000 must come back counted as changed.
        const VysledekDPH v = PrepocetDPH(*data().db, cisla, kSazbaDPHPuvodni, kSazbaDPHNova);
        if (!v.ok || v.zmeneno != int(cisla.size())) state.SkipWithError("not changed");
    }
}

void BM_VatChangeRaw(benchmark::State& state) {
    const std::vector<qint64> cisla = pohledKodu(11);
    sqlite3* h = data().db->handle();
    const QByteArray cti = QStringLiteral("SELECT DPH, MO_Cena, NC_Netto, Faktor_Bal, CenaZa, "
                                          "MO_Marze, ObjCis FROM \"%1\" WHERE Cis_vyr = ?")
                               .arg(data().vyrobky)
                               .toUtf8();
    // Writes rate 19, the recalculated sales price and the time of change.
    const QByteArray pis =
        QStringLiteral("UPDATE \"%1\" SET DPH = 19, MO_Cena = ?, Posl_Zmena = ? WHERE Cis_vyr = ?")
            .arg(data().vyrobky)
            .toUtf8();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        naZpet(h, cisla);
        // The time of the change differs from run to run, as the engine's does.
        const QByteArray cas = QStringLiteral("2026-12-10 12:%1:00.000")
                                   .arg(n++ % 60, 2, 10, QLatin1Char('0'))
                                   .toUtf8();
        state.ResumeTiming();
        // Both prepares fall inside the timed part, as in the bulk code baseline.
        Database::Transaction tx(*data().db);
        sqlite3_stmt *c = nullptr, *p = nullptr;
        sqlite3_prepare_v2(h, cti.constData(), -1, &c, nullptr);
        sqlite3_prepare_v2(h, pis.constData(), -1, &p, nullptr);
        for (qint64 k : cisla) {
            sqlite3_bind_int64(c, 1, k);
            // Only rows still at 22 are rewritten. After naZpet, every row of the view qualifies.
            if (sqlite3_step(c) == SQLITE_ROW && sqlite3_column_double(c, 0) == 22) {
                // Column 2 is NC_Netto. For product 11, NC_Netto is 100 + 11 % 50 = 111, giving
                // 111 × 1.1 × 1.19 = 145.299.
                const double mo = sqlite3_column_double(c, 2) * 1.1 * 1.19;
                sqlite3_bind_double(p, 1, mo);
                sqlite3_bind_text(p, 2, cas.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_int64(p, 3, k);
                sqlite3_step(p);
                sqlite3_reset(p);
            }
            // The read statement is reset whether a row was found or not, so the next key can be
            // bound.
            sqlite3_reset(c);
        }
        sqlite3_finalize(c);
        sqlite3_finalize(p);
        tx.commit();
    }
}

} // namespace

// Registration order sets the run order, and each raw baseline is listed next to the benchmark it
// is measured against.
BENCHMARK(BM_FirstScreenRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreenData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixSearchLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserWithText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchAbRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchAb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkCodeChangeRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkCodeChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VatChangeRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VatChange)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Uses the offscreen Qt platform unless the environment already names one, so forms can be
    // shown and grabbed without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Must exist before any benchmark creates a widget.
    QApplication app(argc, argv);
    // Consumes the benchmark flags from argc and argv before the runs.
    benchmark::Initialize(&argc, argv);
    data(); // the products are written once, outside the measured runs
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
