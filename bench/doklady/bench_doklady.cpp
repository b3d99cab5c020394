// The documents on a demo data root: a delivery note of 100 items closed with its invoice by the
// closing holder, against raw SQLite doing the same reads and writes in one transaction, and
// reversed; a cash
// sale of 10 items closed with the cash balance; a file of 100 items loaded into a new note
// through the entry controller by the administrator's command; goods received of 100 items closed
// with their received invoice and reversed again, against raw SQLite doing the same writes in one
// transaction each; one item entered through the entry controller; a purchase order of 1,000
// lines gathered, against the raw SQL of the same grouping and inserts.
#include "ceny_datacis.h"
#include "console.h"
#include "database.h"
#include "datacis.h"
#include "db_commands.h"
#include "demo.h"
#include "demo_koren.h"
#include "objednavky_vydane/kumulace.h"
#include "pravidla_dokladu.h"
#include "query.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "util/nastaveni.h"
#include "uzavreni.h"
#include "vyber_vyrobku.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace brix;

namespace {

constexpr int kPolozekDL = 100;
constexpr int kPolozekPokladny = 10;

using bench::Souhlas;

// Every document is loaded through the administrator's command before this object opens its own
// Database. Each kind is loaded twice from one file, giving the engine and the raw benchmarks
// separate but identical documents (dl/dlRaw, dlp/dlpRaw, ov/ovRaw), so the raw writes never touch
// what the engine measures.
struct Koren {
    QTemporaryDir dir;
    Souhlas platforma;
    std::unique_ptr<ScopedPlatform> pouzij;
    std::unique_ptr<Database> db;
    std::unique_ptr<TDataCis> dm;
    QString souborDL, souborPokladny, souborDLP, souborOV;
    // Document numbers returned by nacti, 0 until loaded.
    int dl = 0, dlRaw = 0, pokladna = 0, dlp = 0, dlpRaw = 0, ov = 0, ovRaw = 0;

    Koren() {
        // A failed demo aborts the process before any benchmark runs.
        if (!VytvorDemo(dir.path()).ok) throw std::runtime_error("demo not made");
        // Products with stock in warehouse 1, each item of the files another of them.
        const QStringList vyrobky = bench::VyrobkySeZasobou(dir.path());
        // Writes a CSV of the given header lines plus the given number of items, each taken from
        // the products with stock.
        const auto soubor = [&](const QString& jmeno, const QString& hlavicka, int polozek) {
            return bench::ZapisSouborDokladu(dir.filePath(jmeno), hlavicka, vyrobky, polozek);
        };
        souborDL = soubor(QStringLiteral("dl.csv"),
                          QStringLiteral("Cis_Firmy=1\nCis_Obor=1\nDruh_Ceny=VO\nCis_Sklad=1\n"
                                         "Vystavil=SPRAVCE\nDealer=SPRAVCE\n"),
                          kPolozekDL);
        souborPokladny = soubor(QStringLiteral("kasa.csv"),
                                QStringLiteral("Cis_Sklad=1\nDruh_Ceny=MO\n"), kPolozekPokladny);
        // Two loads of the same file give two notes with equal items; dl serves the engine
        // benchmarks and dlRaw the hand-written closing.
        dl = nacti(QStringLiteral("dodaci-list"), souborDL);
        dlRaw = nacti(QStringLiteral("dodaci-list"), souborDL);
        pokladna = nacti(QStringLiteral("pokladna"), souborPokladny);
        souborDLP = soubor(QStringLiteral("dlp.csv"),
                           QStringLiteral("Cis_Firmy=1\nDruh_Ceny=NC\nCis_Sklad=1\n"
                                          "Vystavil=SPRAVCE\n"),
                           kPolozekDL);
        // Same pairing for goods received: dlp for the engine and the entry controller, dlpRaw for
        // the raw closing and reversal.
        dlp = nacti(QStringLiteral("dodavka"), souborDLP);
        dlpRaw = nacti(QStringLiteral("dodavka"), souborDLP);
        // 1,000 lines of 100 products, each product ten times at one price.
        souborOV = soubor(QStringLiteral("ov.csv"),
                          QStringLiteral("Cis_Firmy=1\nDruh_Ceny=NC\nVystavil=SPRAVCE\n"), 1000);
        ov = nacti(QStringLiteral("objednavka-vydana"), souborOV);
        ovRaw = nacti(QStringLiteral("objednavka-vydana"), souborOV);

        // The platform object is installed only after the loads above, each of which opens and
        // closes the data root inside admin::run.
        pouzij = std::make_unique<ScopedPlatform>(platforma);
        // create = false opens the demo root that was just made rather than a new one.
        db = Database::open(dir.path(), {.create = false});
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // Program and table settings are read before the data module and document rules are built
        // on this connection.
        nactiNastaveni(db->root(), nastaveniProgramu());
        Table nast(*db, QStringLiteral("Nastaven\\Nast_Pr"));
        nastaveniTabulky() = nactiNastaveniTabulky(nast);
        // Note headers inserted with CIS_UCTU 1 to 100,000 in order, so the register's last note
        // is number 100,000.
        dm = std::make_unique<TDataCis>(*db);
        doklad::InstalujPravidlaDokladu(*dm, sklad::NastaveniPohybuBehu);
    }

    // The administrator's command; answers the new document's number.
    int nacti(const QString& rodina, const QString& soubor) const {
        // The command's output is captured into strings. A nonzero exit throws with its error
        // text.
        QString out, err;
        QTextStream o(&out), e(&err);
        if (admin::run(
                {QStringLiteral("doklad"), dir.path(), rodina, QStringLiteral("nacti"), soubor}, o,
                e) != 0)
            throw std::runtime_error(err.toStdString());
        // Flushed before out is read, since the stream buffers what it writes.
        o.flush();
        // The command prints the new number; text that is not a number gives 0, which
        // BM_NoteCsvLoad100 treats as a failure.
        return out.trimmed().toInt();
    }

    // Opens a fresh Table on the family's header table at each call, finds the document by number
    // and returns its STAV as text.
    QString stav(const doklad::Rodina& r, int cislo) {
        Table h(*db, r.hlavicka);
        h.open();
        h.findKey({cislo});
        return h.field(QStringLiteral("STAV")).asString();
    }
};

Koren& koren() {
    static Koren k;
    return k;
}

// Closed as the user closes it: the holder's questions and checks, then the engine's one
// transaction with the invoice; reversed between the runs, outside the timed part.
void zavirej(benchmark::State& state, const doklad::Rodina& r, int cislo) {
    // Each run is made to start from an open document. If STAV reads "2", the document is reversed
    // first, untimed. Then only the closing is timed. On the first run the freshly loaded document
    // is closed as it stands.
    Koren& k = koren();
    sklad::UzavreniDokladu u(*k.dm, r, sklad::NastaveniPohybuBehu());
    for (auto _ : state) {
        state.PauseTiming();
        if (k.stav(r, cislo) == QLatin1String("2") && !u.stornuj(cislo))
            state.SkipWithError("not reversed");
        state.ResumeTiming();
        // A failed close marks the benchmark as skipped; the loop still runs on.
        if (!u.uzavri(cislo)) state.SkipWithError("not closed");
    }
}

// Closes the note of 100 items loaded into dl.
void BM_NoteClose100(benchmark::State& state) {
    zavirej(state, doklad::dodaciList(), koren().dl);
}

// The engine's transaction alone, the writes the raw closing below does.
void BM_NoteClose100Engine(benchmark::State& state) {
    // Works on the same note as BM_NoteClose100 but calls the posting engine directly, without the
    // holder's questions and checks.
    Koren& k = koren();
    const doklad::Rodina& r = doklad::dodaciList();
    const int cislo = k.dl;
    sklad::KontextPohybu kontext(*k.db, sklad::NastaveniPohybuBehu());
    sklad::Zauctovani z(kontext, *r.sklad);
    for (auto _ : state) {
        state.PauseTiming();
        if (k.stav(r, cislo) == QLatin1String("2") && !z.stornuj(cislo).ok())
            state.SkipWithError("not reversed");
        // The state is read untimed and passed to uzavri, so the engine does not have to look it
        // up inside the measurement.
        const QString s = k.stav(r, cislo);
        state.ResumeTiming();
        if (!z.uzavri(cislo, s).ok()) state.SkipWithError("not closed");
    }
}

// The reversal of the register ("&Storno pohybu"): the stock given back, the items open and
// reserving again, the invoice emptied, in the engine's one transaction; closed again between
// the runs, outside the timed part.
void BM_NoteReverse100(benchmark::State& state) {
    // The mirror of zavirej. A note that is not closed is closed untimed, so each timed run
    // reverses a closed note.
    Koren& k = koren();
    const doklad::Rodina& r = doklad::dodaciList();
    sklad::UzavreniDokladu u(*k.dm, r, sklad::NastaveniPohybuBehu());
    for (auto _ : state) {
        state.PauseTiming();
        if (k.stav(r, k.dl) != QLatin1String("2") && !u.uzavri(k.dl))
            state.SkipWithError("not closed");
        state.ResumeTiming();
        if (!u.stornuj(k.dl)) state.SkipWithError("not reversed");
    }
}

// Same closing path as the note, on the cash sale of 10 items.
void BM_CashSaleClose10(benchmark::State& state) {
    zavirej(state, doklad::pokladna(), koren().pokladna);
}

// Loaded through the entry controller, priced, saved in one transaction: the whole command,
// the data root opened and closed with it.
void BM_NoteCsvLoad100(benchmark::State& state) {
    // Every run loads the whole file again as another note, so notes pile up in the database
    // across the runs.
    Koren& k = koren();
    for (auto _ : state)
        if (k.nacti(QStringLiteral("dodaci-list"), k.souborDL) <= 0)
            state.SkipWithError("not loaded");
}

// ---- raw SQLite

struct Raw {
    // Borrows the Database's connection; the Raw object neither opens nor closes it.
    sqlite3* h;
    explicit Raw(Database& db) : h(db.handle()) {}
    // Any SQL error throws with SQLite's message, so a mistyped table or column stops the
    // benchmark at preparation.
    sqlite3_stmt* prepare(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
        return s;
    }
    // The columns two tables share, but those left out.
    QStringList spolecne(const QString& a, const QString& b, const QStringList& bez) {
        const auto sloupce = [this](const QString& t) {
            QStringList out;
            sqlite3_stmt* s = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t));
            while (sqlite3_step(s) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)))
                           .toLower();
            sqlite3_finalize(s);
            return out;
        };
        // The result keeps a's column order. For example, a with CIS_UCTU, Nazev, Platba and b
        // with cis_uctu, nazev, excluding cis_uctu, gives just nazev.
        const QStringList vb = sloupce(b);
        QStringList out;
        for (const QString& c : sloupce(a))
            if (vb.contains(c) && !bez.contains(c)) out << c;
        return out;
    }
};

// The step's result is not read. The reset lets the statement run again, and SQLite keeps its
// bindings across a reset.
void step(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
}

// The note's closing by hand: every item out of its stock level at the average value, the
// product's totals, the ledger record, the item posted, its components and surcharges read, the
// item copied into the invoice; the invoice's header rewritten from the note's, the note closed.
void BM_NoteClose100Raw(benchmark::State& state) {
    // Works on dlRaw, a note no other benchmark touches. Every statement is prepared once before
    // the loop, and the loop then binds and steps them in the order the closing writes.
    Koren& k = koren();
    Database& db = *k.db;
    const doklad::Rodina& r = doklad::dodaciList();
    const int cislo = k.dlRaw;
    // Closed and reversed once through the engine: the invoice's header stands, reversed.
    {
        // Closes only when the note is not already closed, then always reverses. Afterwards the
        // note is open again and its header holds the invoice number read below.
        sklad::UzavreniDokladu u(*k.dm, r, sklad::NastaveniPohybuBehu());
        if (k.stav(r, cislo) != QLatin1String("2") && !u.uzavri(cislo))
            state.SkipWithError("not closed");
        if (!u.stornuj(cislo)) state.SkipWithError("not reversed");
    }
    // Maps a table's address to the SQL name the raw statements must quote.
    const auto sql = [&db](const char* adresa) {
        return db.table(QString::fromLatin1(adresa)).sqlName;
    };
    const QString hla = sql("Ext_Ucty\\DodListy\\Hla_DL"), pol = sql("Ext_Ucty\\DodListy\\Pol_DL"),
                  komp = sql("Ext_Ucty\\DodListy\\Komp_DL"),
                  prir = sql("Ext_Ucty\\DodListy\\Prir_DL"),
                  hlaF = sql("Ext_Ucty\\FaVydane\\Hla_FaV"),
                  polF = sql("Ext_Ucty\\FaVydane\\Pol_Fav"),
                  prirF = sql("Ext_Ucty\\FaVydane\\Prir_FaV"), zas = sql("Sklady\\SklZas"),
                  vyr = sql("Ciselnik\\Vyrobky"), den = sql("Sklady\\SklPol");
    Raw raw(db);
    // The item columns the note and the invoice share. CIS_UCTU is left out because the copy binds
    // the invoice's number in its place.
    const QStringList sloupcePolozek = raw.spolecne(pol, polF, {QStringLiteral("cis_uctu")});
    // The payment fields and the document number are left out, so copying the note's header onto
    // the invoice keeps the invoice's own values in them.
    const QStringList sloupceHlavicky = raw.spolecne(
        hla, hlaF,
        {QStringLiteral("cis_uctu"), QStringLiteral("platba"), QStringLiteral("zaplaceno"),
         QStringLiteral("datum_zaplac"), QStringLiteral("cis_doklad")});
    const QStringList sloupcePrirazek = raw.spolecne(prir, prirF, {QStringLiteral("cis_uctu")});

    sqlite3_stmt* hlavicka = raw.prepare(
        QStringLiteral("SELECT STAV, Dat_Pln, Cis_Doklad FROM \"%1\" WHERE CIS_UCTU = ?").arg(hla));
    sqlite3_stmt* faktura = raw.prepare(
        QStringLiteral("SELECT PLATBA, ZAPLACENO FROM \"%1\" WHERE CIS_UCTU = ?").arg(hlaF));
    sqlite3_stmt* smazPolozkyF =
        raw.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE CIS_UCTU = ?").arg(polF));
    sqlite3_stmt* smazPrirF =
        raw.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE Cis_Uctu = ?").arg(prirF));
    // Result columns used below: 0 PorCis, 1 Cis_Vyr, 3 Cis_Sklad, 4 Mnozstvi, 5 PC_NettoC, 9
    // rowid.
    sqlite3_stmt* polozky = raw.prepare(
        QStringLiteral("SELECT PorCis, Cis_Vyr, ObjCis, Cis_Sklad, Mnozstvi, PC_NettoC, "
                       "PC_Netto, Druh_Pol, Stav, rowid FROM \"%1\" WHERE CIS_UCTU = ? ORDER BY "
                       "PorCis")
            .arg(pol));
    // Each item's components are stepped through with nothing kept, matching the reads the closing
    // does.
    sqlite3_stmt* komponenty = raw.prepare(
        QStringLiteral("SELECT KCisVyr, KMnozstvi FROM \"%1\" WHERE Cis_Uctu = ? AND PorCis = ?")
            .arg(komp));
    sqlite3_stmt* prirazky = raw.prepare(
        QStringLiteral("SELECT rowid FROM \"%1\" WHERE Cis_Uctu = ? AND PorCis = ?").arg(prir));
    // Copies one surcharge row, picked by rowid, into the invoice's surcharges under the invoice
    // number in parameter 1.
    sqlite3_stmt* prirazkaF = raw.prepare(
        QStringLiteral("INSERT INTO \"%1\" (cis_uctu, %2) SELECT ?, %2 FROM \"%3\" WHERE rowid = ?")
            .arg(prirF, sloupcePrirazek.join(QStringLiteral(", ")), prir));
    sqlite3_stmt* vyrobek = raw.prepare(
        QStringLiteral("SELECT SklZas_Ks, SklZas_Kc, Rezervace, Druh_Pol FROM \"%1\" WHERE "
                       "Cis_vyr = ?")
            .arg(vyr));
    sqlite3_stmt* zasoba =
        raw.prepare(QStringLiteral("SELECT SklZas_ks, SklZas_kc, Rezervace, rowid FROM \"%1\" "
                                   "WHERE Cis_Vyr = ? AND Cis_Sklad = ?")
                        .arg(zas));
    sqlite3_stmt* zasobaZapis =
        raw.prepare(QStringLiteral("UPDATE \"%1\" SET SklZas_ks = ?, SklZas_kc = ?, Rezervace = "
                                   "?, Posl_Zmena = ? WHERE rowid = ?")
                        .arg(zas));
    sqlite3_stmt* vyrobekZapis =
        raw.prepare(QStringLiteral("UPDATE \"%1\" SET SklZas_Ks = ?, SklZas_Kc = ?, Rezervace = "
                                   "?, DisponMn = ?, Posl_Zmena = ? WHERE Cis_vyr = ?")
                        .arg(vyr));
    // Druh_Uctu 'D' and P_V 'V' are fixed in the SQL. The eight parameters are the note, the item
    // number, the date, the product, the warehouse, the quantity, the stock value and the net
    // price.
    sqlite3_stmt* denik = raw.prepare(
        QStringLiteral("INSERT INTO \"%1\" (Cis_Uctu, PorCis, Druh_Uctu, Dat_Plneni, P_V, "
                       "Cis_Vyr, Cis_Sklad, Mnozstvi, SklCena, PCena) VALUES (?, ?, 'D', "
                       "?, 'V', ?, ?, ?, ?, ?)")
            .arg(den));
    sqlite3_stmt* polozkaZapis =
        raw.prepare(QStringLiteral("UPDATE \"%1\" SET Stav = 'V' WHERE rowid = ?").arg(pol));
    sqlite3_stmt* polozkaF = raw.prepare(
        QStringLiteral("INSERT INTO \"%1\" (CIS_UCTU, %2) SELECT ?, %2 FROM \"%3\" WHERE rowid = ?")
            .arg(polF, sloupcePolozek.join(QStringLiteral(", ")), pol));
    // Parameters 1 and 2 are the note's number, the source of the shared columns and of the
    // weight. Parameter 3 becomes the invoice's CIS_Doklad. Parameter 4 picks the invoice row by
    // its own number.
    sqlite3_stmt* hlavickaF = raw.prepare(
        QStringLiteral("UPDATE \"%1\" SET (%2) = (SELECT %2 FROM \"%3\" WHERE CIS_UCTU = ?), "
                       "DruhFa = 'FV', Hmotnost = (SELECT Hmotnost_Celk FROM \"%3\" WHERE "
                       "CIS_UCTU = ?), CIS_Doklad = ? WHERE CIS_UCTU = ?")
            .arg(hlaF, sloupceHlavicky.join(QStringLiteral(", ")), hla));
    // Marks the note closed ('2') and stores the invoice number in its Cis_Doklad.
    sqlite3_stmt* hlavickaZapis =
        raw.prepare(QStringLiteral("UPDATE \"%1\" SET STAV = '2', Cis_Doklad = ?, Faktura = 1 "
                                   "WHERE CIS_UCTU = ?")
                        .arg(hla));
    // Between the runs: the ledger records out, the items and the header open again.
    sqlite3_stmt* uklid =
        raw.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE Druh_Uctu = 'D' AND Cis_Uctu = %2")
                        .arg(den)
                        .arg(cislo));
    sqlite3_stmt* otevri = raw.prepare(
        QStringLiteral("UPDATE \"%1\" SET Stav = 'P' WHERE CIS_UCTU = %2").arg(pol).arg(cislo));
    sqlite3_stmt* otevriHlavicku = raw.prepare(
        QStringLiteral("UPDATE \"%1\" SET STAV = 'S' WHERE CIS_UCTU = %2").arg(hla).arg(cislo));
    // One fixed timestamp for every Posl_Zmena written, so all runs write the same text.
    const QByteArray ted("2026-12-13 12:00:00.000");

    for (auto _ : state) {
        // The whole closing is one transaction, committed before the untimed cleanup.
        Database::Transaction tx(db);
        sqlite3_bind_int(hlavicka, 1, cislo);
        sqlite3_step(hlavicka);
        // The date is copied out before the reset below, because the text pointer SQLite returns
        // is no longer valid after a reset.
        const QByteArray datum(reinterpret_cast<const char*>(sqlite3_column_text(hlavicka, 1)));
        // The invoice's number, which the engine's earlier closing left in the note's Cis_Doklad.
        const int cisloF = sqlite3_column_int(hlavicka, 2);
        sqlite3_reset(hlavicka);
        // The invoice header's payment fields are only read. step() resets the statement right
        // after.
        sqlite3_bind_int(faktura, 1, cisloF);
        step(faktura);
        // The invoice's items and surcharges from the previous run are deleted first, so the
        // copies below do not pile up.
        sqlite3_bind_int(smazPolozkyF, 1, cisloF);
        step(smazPolozkyF);
        sqlite3_bind_int(smazPrirF, 1, cisloF);
        step(smazPrirF);
        sqlite3_bind_int(polozky, 1, cislo);
        while (sqlite3_step(polozky) == SQLITE_ROW) {
            const int porCis = sqlite3_column_int(polozky, 0);
            const qint64 cisVyr = sqlite3_column_int64(polozky, 1);
            // The warehouse code is copied because it is bound with SQLITE_STATIC to the stock
            // lookup, the stock update and the ledger record.
            const QByteArray sklad(reinterpret_cast<const char*>(sqlite3_column_text(polozky, 3)));
            const double q = sqlite3_column_double(polozky, 4);
            sqlite3_bind_int(komponenty, 1, cislo);
            sqlite3_bind_int(komponenty, 2, porCis);
            while (sqlite3_step(komponenty) == SQLITE_ROW) {
            }
            sqlite3_reset(komponenty);
            sqlite3_bind_int64(vyrobek, 1, cisVyr);
            sqlite3_step(vyrobek);
            const double vks = sqlite3_column_double(vyrobek, 0);
            const double vkc = sqlite3_column_double(vyrobek, 1);
            const double vrez = sqlite3_column_double(vyrobek, 2);
            sqlite3_reset(vyrobek);
            sqlite3_bind_int64(zasoba, 1, cisVyr);
            sqlite3_bind_text(zasoba, 2, sklad.constData(), -1, SQLITE_STATIC);
            sqlite3_step(zasoba);
            const double ks = sqlite3_column_double(zasoba, 0);
            const double kc = sqlite3_column_double(zasoba, 1);
            const double rez = sqlite3_column_double(zasoba, 2);
            const qint64 radek = sqlite3_column_int64(zasoba, 3);
            sqlite3_reset(zasoba);
            // Stock value taken out at the average price. With 20 pieces worth 500 in stock, 2
            // pieces take 2 × 500 / 20 = 50. An empty or negative stock gives 0, which also avoids
            // dividing by zero.
            const double v = ks > 0 ? q * kc / ks : 0;
            // The stock level loses the quantity and its value. Its reservation drops by the same
            // quantity, since the item no longer reserves it.
            sqlite3_bind_double(zasobaZapis, 1, ks - q);
            sqlite3_bind_double(zasobaZapis, 2, kc - v);
            sqlite3_bind_double(zasobaZapis, 3, rez - q);
            sqlite3_bind_text(zasobaZapis, 4, ted.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(zasobaZapis, 5, radek);
            step(zasobaZapis);
            sqlite3_bind_double(vyrobekZapis, 1, vks - q);
            sqlite3_bind_double(vyrobekZapis, 2, vkc - v);
            sqlite3_bind_double(vyrobekZapis, 3, vrez - q);
            sqlite3_bind_double(vyrobekZapis, 4, vks - vrez);
            sqlite3_bind_text(vyrobekZapis, 5, ted.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(vyrobekZapis, 6, cisVyr);
            step(vyrobekZapis);
            sqlite3_bind_int(denik, 1, cislo);
            sqlite3_bind_int(denik, 2, porCis);
            sqlite3_bind_text(denik, 3, datum.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(denik, 4, cisVyr);
            sqlite3_bind_text(denik, 5, sklad.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_double(denik, 6, q);
            sqlite3_bind_double(denik, 7, v);
            // Column 5 of the item row, PC_NettoC, is the ledger record's price.
            sqlite3_bind_double(denik, 8, sqlite3_column_double(polozky, 5));
            step(denik);
            // The rowid, column 9, picks both the item to mark posted and the row to copy into the
            // invoice.
            const qint64 rowid = sqlite3_column_int64(polozky, 9);
            sqlite3_bind_int64(polozkaZapis, 1, rowid);
            step(polozkaZapis);
            sqlite3_bind_int(polozkaF, 1, cisloF);
            sqlite3_bind_int64(polozkaF, 2, rowid);
            step(polozkaF);
            // Every surcharge of this item is copied into the invoice one by one.
            sqlite3_bind_int(prirazky, 1, cislo);
            sqlite3_bind_int(prirazky, 2, porCis);
            while (sqlite3_step(prirazky) == SQLITE_ROW) {
                sqlite3_bind_int(prirazkaF, 1, cisloF);
                sqlite3_bind_int64(prirazkaF, 2, sqlite3_column_int64(prirazky, 0));
                step(prirazkaF);
            }
            sqlite3_reset(prirazky);
        }
        // Reset so the next run's step starts the items query afresh; the note number stays bound.
        sqlite3_reset(polozky);
        sqlite3_bind_int(hlavickaF, 1, cislo);
        sqlite3_bind_int(hlavickaF, 2, cislo);
        sqlite3_bind_int(hlavickaF, 3, cislo);
        sqlite3_bind_int(hlavickaF, 4, cisloF);
        // The invoice header is rewritten only after all items have been copied, and the note is
        // closed last.
        step(hlavickaF);
        sqlite3_bind_int(hlavickaZapis, 1, cisloF);
        sqlite3_bind_int(hlavickaZapis, 2, cislo);
        step(hlavickaZapis);
        tx.commit();
        // The cleanup's three statements run outside the transaction, each committing on its own,
        // and untimed.
        state.PauseTiming();
        for (sqlite3_stmt* s : {uklid, otevri, otevriHlavicku})
            step(s);
        state.ResumeTiming();
    }
    // All 20 statements are finalized once the runs are over.
    for (sqlite3_stmt* s : {hlavicka,    faktura,       smazPolozkyF, smazPrirF,    polozky,
                            komponenty,  prirazky,      prirazkaF,    vyrobek,      zasoba,
                            zasobaZapis, vyrobekZapis,  denik,        polozkaZapis, polozkaF,
                            hlavickaF,   hlavickaZapis, uklid,        otevri,       otevriHlavicku})
        sqlite3_finalize(s);
}

// ---- goods received and purchase orders

// Closed with the received invoice and reversed again through the posting engine: each its one
// transaction, as the holder runs them after its questions.
void BM_DeliveryCloseReverse100(benchmark::State& state) {
    // Both the closing and the reversal are timed, and each run leaves the goods received open
    // again for the next.
    Koren& k = koren();
    const doklad::Rodina& r = doklad::dodavka();
    sklad::KontextPohybu kontext(*k.db, sklad::NastaveniPohybuBehu());
    sklad::Zauctovani z(kontext, *r.sklad);
    for (auto _ : state) {
        // The current state is read inside the timed part here and handed to uzavri.
        if (!z.uzavri(k.dlp, k.stav(r, k.dlp)).ok()) state.SkipWithError("not closed");
        if (!z.stornuj(k.dlp).ok()) state.SkipWithError("not reversed");
    }
}

// The same writes by hand: the closing (every item into its stock level and the product's
// totals, its ledger record, posted, copied into the invoice; the invoice's header from the
// goods received's, the header closed) and the reversal (stock back, ledger records out, items
// open, the invoice's items out, both headers reversed), each in one transaction.
void BM_DeliveryCloseReverse100Raw(benchmark::State& state) {
    // Works on dlpRaw, which the engine benchmarks leave alone.
    Koren& k = koren();
    Database& db = *k.db;
    const doklad::Rodina& r = doklad::dodavka();
    const int cislo = k.dlpRaw;
    // The invoice number comes from the engine's result for its closing. It is reused by every raw
    // run.
    int cisloF = 0;
    {
        // Closed and reversed once: the invoice's header stands, reversed.
        sklad::KontextPohybu kontext(db, sklad::NastaveniPohybuBehu());
        sklad::Zauctovani z(kontext, *r.sklad);
        const sklad::VysledekPohybu v = z.uzavri(cislo, k.stav(r, cislo));
        cisloF = v.cisloNavazneho;
        if (!v.ok() || !z.stornuj(cislo).ok()) state.SkipWithError("not closed and reversed");
    }
    const auto sql = [&db](const char* adresa) {
        return db.table(QString::fromLatin1(adresa)).sqlName;
    };
    const QString hla = sql("Ext_Ucty\\PrijZb\\Hla_DLP"), pol = sql("Ext_Ucty\\PrijZb\\Pol_DLP"),
                  hlaF = sql("Ext_Ucty\\FaPrij\\Hla_FaP"), polF = sql("Ext_Ucty\\FaPrij\\Pol_FaP"),
                  zas = sql("Sklady\\SklZas"), vyr = sql("Ciselnik\\Vyrobky"),
                  den = sql("Sklady\\SklPol");
    Raw raw(db);
    const QStringList sloupcePolozek = raw.spolecne(pol, polF, {QStringLiteral("cis_uctu")});
    // The payment fields and document number are excluded, so the received invoice keeps its own
    // values in them.
    const QStringList sloupceHlavicky =
        raw.spolecne(hla, hlaF,
                     {QStringLiteral("cis_uctu"), QStringLiteral("platba"),
                      QStringLiteral("zaplaceno"), QStringLiteral("cis_doklad")});
    sqlite3_stmt* polozky = raw.prepare(
        QStringLiteral("SELECT PorCis, Cis_Vyr, Cis_Sklad, Mnozstvi, PC_NettoC, rowid FROM "
                       "\"%1\" WHERE CIS_UCTU = ? ORDER BY PorCis")
            .arg(pol));
    sqlite3_stmt* vyrobek = raw.prepare(
        QStringLiteral("SELECT SklZas_Ks, SklZas_Kc, Rezervace FROM \"%1\" WHERE Cis_vyr = ?")
            .arg(vyr));
    sqlite3_stmt* zasoba =
        raw.prepare(QStringLiteral("SELECT SklZas_ks, SklZas_kc, Rezervace, rowid FROM \"%1\" "
                                   "WHERE Cis_Vyr = ? AND Cis_Sklad = ?")
                        .arg(zas));
    sqlite3_stmt* zasobaZapis =
        raw.prepare(QStringLiteral("UPDATE \"%1\" SET SklZas_ks = ?, SklZas_kc = ?, Rezervace = "
                                   "?, Posl_Zmena = ? WHERE rowid = ?")
                        .arg(zas));
    sqlite3_stmt* vyrobekZapis =
        raw.prepare(QStringLiteral("UPDATE \"%1\" SET SklZas_Ks = ?, SklZas_Kc = ?, Rezervace = "
                                   "?, DisponMn = ?, Posl_Zmena = ? WHERE Cis_vyr = ?")
                        .arg(vyr));
    // Druh_Uctu 'Z', P_V 'P' and the plenění date are fixed in the SQL, leaving seven parameters.
    sqlite3_stmt* denik = raw.prepare(
        QStringLiteral("INSERT INTO \"%1\" (Cis_Uctu, PorCis, Druh_Uctu, Dat_Plneni, P_V, "
                       "Cis_Vyr, Cis_Sklad, Mnozstvi, SklCena, PCena) VALUES (?, ?, 'Z', "
                       "'2026-12-13', 'P', ?, ?, ?, ?, ?)")
            .arg(den));
    sqlite3_stmt* denikVen = raw.prepare(
        QStringLiteral("DELETE FROM \"%1\" WHERE Druh_Uctu = 'Z' AND Cis_Uctu = ?").arg(den));
    // One statement serves both directions; the state is bound per call ('V' on closing, 'P' on
    // reversal).
    sqlite3_stmt* stavPolozky =
        raw.prepare(QStringLiteral("UPDATE \"%1\" SET Stav = ? WHERE rowid = ?").arg(pol));
    sqlite3_stmt* polozkaF = raw.prepare(
        QStringLiteral("INSERT INTO \"%1\" (CIS_UCTU, %2) SELECT ?, %2 FROM \"%3\" WHERE rowid = ?")
            .arg(polF, sloupcePolozek.join(QStringLiteral(", ")), pol));
    sqlite3_stmt* polozkyFVen =
        raw.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE CIS_UCTU = ?").arg(polF));
    sqlite3_stmt* hlavickaF = raw.prepare(
        QStringLiteral("UPDATE \"%1\" SET (%2) = (SELECT %2 FROM \"%3\" WHERE CIS_UCTU = ?), "
                       "CIS_Doklad = ? WHERE CIS_UCTU = ?")
            .arg(hlaF, sloupceHlavicky.join(QStringLiteral(", ")), hla));
    sqlite3_stmt* stavF =
        raw.prepare(QStringLiteral("UPDATE \"%1\" SET STAV = ? WHERE CIS_UCTU = ?").arg(hlaF));
    sqlite3_stmt* stav = raw.prepare(
        QStringLiteral("UPDATE \"%1\" SET STAV = ?, Cis_Doklad = ?, Faktura = 1 WHERE CIS_UCTU "
                       "= ?")
            .arg(hla));
    // A fixed Posl_Zmena text for all the stock and product updates.
    const QByteArray ted("2026-12-13 12:00:00.000");
    // Every item's stock level and product moved by the sign; the ledger record or the item
    // copied where the closing writes them.
    const auto pohyb = [&](int znamenko, bool uzavreni) {
        sqlite3_bind_int(polozky, 1, cislo);
        while (sqlite3_step(polozky) == SQLITE_ROW) {
            const int porCis = sqlite3_column_int(polozky, 0);
            const qint64 cisVyr = sqlite3_column_int64(polozky, 1);
            const QByteArray sklad(reinterpret_cast<const char*>(sqlite3_column_text(polozky, 2)));
            // Quantity and value carry the sign. Closing an item of 5 pieces at 50 takes a stock
            // of 10 worth 100 to 15 worth 150, and the reversal takes it back to 10 and 100. The
            // reservation moves by the same quantity.
            const double q = znamenko * sqlite3_column_double(polozky, 3);
            const double c = znamenko * sqlite3_column_double(polozky, 4);
            sqlite3_bind_int64(vyrobek, 1, cisVyr);
            sqlite3_step(vyrobek);
            const double vks = sqlite3_column_double(vyrobek, 0);
            const double vkc = sqlite3_column_double(vyrobek, 1);
            const double vrez = sqlite3_column_double(vyrobek, 2);
            sqlite3_reset(vyrobek);
            sqlite3_bind_int64(zasoba, 1, cisVyr);
            sqlite3_bind_text(zasoba, 2, sklad.constData(), -1, SQLITE_STATIC);
            sqlite3_step(zasoba);
            const double ks = sqlite3_column_double(zasoba, 0);
            const double kc = sqlite3_column_double(zasoba, 1);
            const double rez = sqlite3_column_double(zasoba, 2);
            const qint64 radek = sqlite3_column_int64(zasoba, 3);
            sqlite3_reset(zasoba);
            sqlite3_bind_double(zasobaZapis, 1, ks + q);
            sqlite3_bind_double(zasobaZapis, 2, kc + c);
            sqlite3_bind_double(zasobaZapis, 3, rez + q);
            sqlite3_bind_text(zasobaZapis, 4, ted.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(zasobaZapis, 5, radek);
            step(zasobaZapis);
            sqlite3_bind_double(vyrobekZapis, 1, vks + q);
            sqlite3_bind_double(vyrobekZapis, 2, vkc + c);
            sqlite3_bind_double(vyrobekZapis, 3, vrez + q);
            sqlite3_bind_double(vyrobekZapis, 4, vks - vrez);
            sqlite3_bind_text(vyrobekZapis, 5, ted.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(vyrobekZapis, 6, cisVyr);
            step(vyrobekZapis);
            const qint64 rowid = sqlite3_column_int64(polozky, 5);
            // The item is posted ('V') on closing and open ('P') on reversal.
            sqlite3_bind_text(stavPolozky, 1, uzavreni ? "V" : "P", -1, SQLITE_STATIC);
            sqlite3_bind_int64(stavPolozky, 2, rowid);
            step(stavPolozky);
            if (uzavreni) {
                sqlite3_bind_int(denik, 1, cislo);
                sqlite3_bind_int(denik, 2, porCis);
                sqlite3_bind_int64(denik, 3, cisVyr);
                sqlite3_bind_text(denik, 4, sklad.constData(), -1, SQLITE_STATIC);
                // The signed value goes into both SklCena and PCena of the ledger record.
                sqlite3_bind_double(denik, 5, q);
                sqlite3_bind_double(denik, 6, c);
                sqlite3_bind_double(denik, 7, c);
                step(denik);
                sqlite3_bind_int(polozkaF, 1, cisloF);
                sqlite3_bind_int64(polozkaF, 2, rowid);
                step(polozkaF);
            }
        }
        sqlite3_reset(polozky);
    };
    // Two transactions per run, first the closing and then the reversal. The stock levels and the
    // document states return to where they started.
    for (auto _ : state) {
        {
            Database::Transaction tx(db);
            pohyb(1, true);
            // The goods received is both the source row and the value stored as the invoice's
            // CIS_Doklad. The invoice is the row updated.
            sqlite3_bind_int(hlavickaF, 1, cislo);
            sqlite3_bind_int(hlavickaF, 2, cislo);
            sqlite3_bind_int(hlavickaF, 3, cisloF);
            step(hlavickaF);
            // The header is closed ('2') with the invoice's number in Cis_Doklad.
            sqlite3_bind_text(stav, 1, "2", -1, SQLITE_STATIC);
            sqlite3_bind_int(stav, 2, cisloF);
            sqlite3_bind_int(stav, 3, cislo);
            step(stav);
            tx.commit();
        }
        {
            Database::Transaction tx(db);
            // The reversal passes false, so pohyb writes no ledger record and no invoice item. The
            // two deletes that follow remove the ones the closing wrote.
            pohyb(-1, false);
            sqlite3_bind_int(denikVen, 1, cislo);
            step(denikVen);
            sqlite3_bind_int(polozkyFVen, 1, cisloF);
            step(polozkyFVen);
            // Both the invoice's header and the goods received's header go back to 'S'.
            sqlite3_bind_text(stavF, 1, "S", -1, SQLITE_STATIC);
            sqlite3_bind_int(stavF, 2, cisloF);
            step(stavF);
            sqlite3_bind_text(stav, 1, "S", -1, SQLITE_STATIC);
            sqlite3_bind_int(stav, 2, cisloF);
            sqlite3_bind_int(stav, 3, cislo);
            step(stav);
            tx.commit();
        }
    }
    // The 13 statements are finalized after the last run.
    for (sqlite3_stmt* st : {polozky, vyrobek, zasoba, zasobaZapis, vyrobekZapis, denik, denikVen,
                             stavPolozky, polozkaF, polozkyFVen, hlavickaF, stavF, stav})
        sqlite3_finalize(st);
}

// One item entered as the form enters it: a new line, its product priced, the quantity left,
// saved with the header's totals in one transaction; then taken out again (not timed).
void BM_DeliveryItemEntered(benchmark::State& state) {
    Koren& k = koren();
    const doklad::Rodina& r = doklad::dodavka();
    // The entry controller is built on its own price source, product chooser and default program
    // settings, for the goods-received family.
    CenyDataCis ceny(*k.dm);
    VyberVyrobkuBezVolby vyber(*k.dm);
    NastaveniProgramu program;
    doklad::RizeniDokladu rizeni(*k.dm, r, ceny, vyber, program, sklad::NastaveniPohybuBehu());
    // The tables the controller reads are opened once, up front, so no run pays for opening them.
    for (Table* t : {&rizeni.hlavicka(), &rizeni.polozky(), k.dm->TableVyr, k.dm->TableCisUctu})
        if (!t->active()) t->open();
    // Positions the header on the goods received dlp. Each timed item is added to it.
    if (!rizeni.hlavicka().findKey({k.dlp})) state.SkipWithError("no goods received");
    // The product of the document's first item, by PorCis, is entered again on every run.
    Query q(*k.db, QStringLiteral("SELECT Cis_Vyr FROM \"Ext_Ucty\\PrijZb\\Pol_DLP\" WHERE "
                                  "CIS_UCTU = :C ORDER BY PorCis"));
    q.setParam(QStringLiteral("C"), k.dlp);
    q.open();
    const QString vyrobek = q.field(0).asString();
    for (auto _ : state) {
        // The header is put into edit before each item, as the form does.
        rizeni.hlavicka().edit();
        // Each run takes the next free item number, which the untimed removal frees again.
        const int porCis = rizeni.dalsiPorCis();
        rizeni.VlozPolozku(porCis);
        rizeni.NactiVyrobek(vyrobek, true);
        rizeni.vstupDoMnozstvi();
        doklad::PoleVstupu p = rizeni.poleZPolozky();
        p.nastav(QStringLiteral("Mnozstvi"), QStringLiteral("3"));
        rizeni.opustenoPole(QStringLiteral("Mnozstvi"), p);
        // Saving goes through the same call the form's save button uses, with the fields read back
        // from the item.
        if (!rizeni.ClickUlozPol(rizeni.poleZPolozky())) state.SkipWithError("not saved");
        state.PauseTiming();
        // The new item is removed untimed. It is opened for correction and cancelled, then deleted
        // in its own transaction, and the header's edit is cancelled, so the next run starts again
        // from the same header.
        rizeni.hlavicka().edit();
        rizeni.polozky().findKey({k.dlp, porCis});
        rizeni.OpravPolozku();
        rizeni.polozky().cancel();
        {
            Database::Transaction tr(*k.db);
            rizeni.polozky().findKey({k.dlp, porCis});
            rizeni.polozky().remove();
            tr.commit();
        }
        rizeni.hlavicka().cancel();
        state.ResumeTiming();
    }
}

// An order of 1,000 lines gathered into a new one: the grouping, the new header with its number,
// its lines and totals, one transaction; the new order taken out between the runs.
void BM_OrderGathering1000(benchmark::State& state) {
    // Each run gathers the order ov into a new order through the engine.
    Koren& k = koren();
    for (auto _ : state) {
        const doklad::VysledekKumulace v =
            doklad::KumulujObjednavku(*k.dm, k.ov, QStringLiteral("SPRAVCE"), QStringLiteral("OV"));
        // A number of 0 or less means nothing was gathered.
        if (v.cislo <= 0) state.SkipWithError("not gathered");
        state.PauseTiming();
        // The new order's lines go first and its header second, both untimed, so ov is the only
        // source order that stays.
        k.db->exec(QStringLiteral("DELETE FROM \"%1\" WHERE CIS_UCTU = %2")
                       .arg(k.db->table(doklad::objednavkaVydana().polozky).sqlName)
                       .arg(v.cislo));
        k.db->exec(QStringLiteral("DELETE FROM \"%1\" WHERE CIS_UCTU = %2")
                       .arg(k.db->table(doklad::objednavkaVydana().hlavicka).sqlName)
                       .arg(v.cislo));
        state.ResumeTiming();
    }
}

// The same by raw SQL: the grouped lines inserted under a new header, its totals summed.
void BM_OrderGathering1000Raw(benchmark::State& state) {
    // Works on ovRaw, the second copy of the same 1,000 lines.
    Koren& k = koren();
    Database& db = *k.db;
    const QString hla = db.table(doklad::objednavkaVydana().hlavicka).sqlName;
    const QString pol = db.table(doklad::objednavkaVydana().polozky).sqlName;
    // The new order's number is fixed and freed again after each run, so every run inserts under
    // the same one.
    const qint64 novy = 900000;
    Raw raw(db);
    // Copies only the source order's Nazev; the state, issuer, rate and kind are fixed in the SQL.
    sqlite3_stmt* hlavicka = raw.prepare(
        QStringLiteral("INSERT INTO \"%1\" (CIS_UCTU, STAV, Vystavil, Kurs, DRUH, Nazev) SELECT "
                       "?, '0', 'SPRAVCE', 1, 'OV', Nazev FROM \"%1\" WHERE CIS_UCTU = ?")
            .arg(hla));
    sqlite3_stmt* polozky = raw.prepare(
        QStringLiteral("INSERT INTO \"%1\" (CIS_UCTU, PorCis, Text, Cis_Vyr, ObjCis, Nazev, "
                       "DruhMn, DPH, PC_Zakl, PC_Netto, Stav, Druh_Pol, Druh_Kompl, Faktor, "
                       "Mnozstvi, PC_NettoC) SELECT ?, row_number() OVER (ORDER BY ObjCis, "
                       "Cis_Vyr), Text, Cis_Vyr, ObjCis, Nazev, DruhMn, DPH, PC_Zakl, PC_Netto, "
                       "Stav, Druh_Pol, Druh_Kompl, Faktor, SUM(Mnozstvi), SUM(PC_NettoC) FROM "
                       "\"%1\" WHERE CIS_UCTU = ? GROUP BY Text, Cis_Vyr, ObjCis, Nazev, DruhMn, "
                       "DPH, PC_Zakl, PC_Netto, PC_NettoC, Stav, Druh_Pol, Druh_Kompl, Faktor")
            .arg(pol));
    // ?1 binds the new order's number once for all four uses. Only lines with DPH of 10 or more
    // count toward Zaklad2 and DPH2. Lines of 100 at 21 and 50 at 0 give Zaklad 150, Zaklad2 100
    // and DPH2 21.0.
    sqlite3_stmt* soucty = raw.prepare(
        QStringLiteral("UPDATE \"%1\" SET Zaklad = (SELECT SUM(PC_NettoC) FROM \"%2\" WHERE "
                       "CIS_UCTU = ?1), Zaklad2 = (SELECT SUM(PC_NettoC) FROM \"%2\" WHERE "
                       "CIS_UCTU = ?1 AND DPH >= 10), DPH2 = round((SELECT SUM(PC_NettoC * DPH "
                       "/ 100) FROM \"%2\" WHERE CIS_UCTU = ?1 AND DPH >= 10), 1) WHERE "
                       "CIS_UCTU = ?1")
            .arg(hla, pol));
    // The header, the lines and the totals go in as one transaction.
    for (auto _ : state) {
        Database::Transaction tx(db);
        sqlite3_bind_int64(hlavicka, 1, novy);
        sqlite3_bind_int64(hlavicka, 2, k.ovRaw);
        step(hlavicka);
        sqlite3_bind_int64(polozky, 1, novy);
        sqlite3_bind_int64(polozky, 2, k.ovRaw);
        step(polozky);
        sqlite3_bind_int64(soucty, 1, novy);
        step(soucty);
        tx.commit();
        state.PauseTiming();
        // The new order is removed untimed, lines before header.
        db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE CIS_UCTU = %2").arg(pol).arg(novy));
        db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE CIS_UCTU = %2").arg(hla).arg(novy));
        state.ResumeTiming();
    }
    // The three statements are finalized after the last run.
    for (sqlite3_stmt* st : {hlavicka, polozky, soucty})
        sqlite3_finalize(st);
}

} // namespace

// The raw closing last: its stock levels drift, as it reverses nothing.
BENCHMARK(BM_NoteClose100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteClose100Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteReverse100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashSaleClose10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteCsvLoad100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeliveryCloseReverse100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeliveryCloseReverse100Raw)->Unit(benchmark::kMillisecond);
// Measured in microseconds, since one item is far quicker than the whole-document benchmarks.
BENCHMARK(BM_DeliveryItemEntered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderGathering1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderGathering1000Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteClose100Raw)->Unit(benchmark::kMillisecond);

// No QApplication is made here. The benchmarks in this program use the controllers and the engine
// directly rather than any widget.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    koren(); // the demo root made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
