// Issued invoices' electronic forms: the ISDOC export of 1,000 invoices of 20 lines each read
// from the store (with their products' EANs) and written as files, against writing the same
// bytes as files alone; the QR payment of one invoice (its text and its QR symbol) against its
// text alone.
#include "barcode.h"
#include "database.h"
#include "faktura.h"
#include "isdoc.h"
#include "qr_platba.h"
#include "table.h"
#include "util/nastaveni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace brix;
using namespace brix::faktura;

namespace {

// Invoices are numbered 1..kFaktur, and `cisla` hands them to the export in that order.
constexpr int kFaktur = 1000;
// Used both as the line count per invoice and as the product count, so line r of every invoice
// names product r and every line finds an EAN.
constexpr int kRadku = 20;

// The supplier passed to every export and QR text: a VAT payer with both the domestic account and
// IBAN/BIC filled.
UdajeFirmy firma() {
    UdajeFirmy u;
    u.Nazev = QStringLiteral("Barvy Laky Kolín s.r.o.");
    u.Ulice = QStringLiteral("Kutnohorská 55");
    u.Mesto = QStringLiteral("Kolín");
    u.PSC = QStringLiteral("28002");
    u.ICO = QStringLiteral("27145631");
    u.DIC = QStringLiteral("CZ27145631");
    u.Ucet = QStringLiteral("19-2000145399/0800");
    u.IBAN = QStringLiteral("CZ6508000000192000145399");
    u.BIC = QStringLiteral("GIBACZPX");
    u.PlatceDPH = true;
    return u;
}

// Built once: a database in a temporary directory holding 20 products, 1,000 invoice headers and
// 20,000 lines, all inserted in one transaction.
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::vector<qint64> cisla;
    Data() {
        db = Database::open(dir.filePath(QStringLiteral("root")));
        // This is a connection setting, so skipping the syncs holds for the fill and for every
        // benchmark that later uses this connection.
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // All 21,020 inserts become visible together at `tr.commit()` below.
        Database::Transaction tr(*db);
        Table vyr(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        vyr.open();
        for (int v = 1; v <= kRadku; ++v) {
            vyr.insert();
            vyr.field(QStringLiteral("Cis_vyr")).setInteger(v);
            vyr.field(QStringLiteral("Nazev")).setString(QStringLiteral("Barva %1").arg(v));
            vyr.field(QStringLiteral("Druh_Pol")).setString(QStringLiteral("S"));
            vyr.field(QStringLiteral("DPH")).setDecimal(Decimal(21));
            vyr.field(QStringLiteral("Faktor_Bal")).setInteger(1);
            vyr.field(QStringLiteral("Cis_Firmy")).setInteger(1);
            // The EAN is "85900000" followed by the product number padded to five digits; for
            // example, product 7 gives the 13 characters 8590000000007.
            vyr.field(QStringLiteral("EAN13"))
                .setString(QStringLiteral("85900000%1").arg(v, 5, 10, QChar(u'0')));
            vyr.post();
        }
        Table h(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
        h.open();
        Table p(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav"));
        p.open();
        for (int c = 1; c <= kFaktur; ++c) {
            h.insert();
            h.field(QStringLiteral("CIS_UCTU")).setInteger(c);
            h.field(QStringLiteral("STAV")).setString(QStringLiteral("0"));
            h.field(QStringLiteral("DruhFa")).setString(QStringLiteral("FV"));
            h.field(QStringLiteral("ICO")).setString(QStringLiteral("25596641"));
            h.field(QStringLiteral("NAZEV")).setString(QStringLiteral("Malířství Novák"));
            h.field(QStringLiteral("ULICE")).setString(QStringLiteral("Dlouhá 12"));
            h.field(QStringLiteral("MESTO")).setString(QStringLiteral("Praha"));
            // The suffix is the invoice number padded to 12 digits, which keeps each UUID
            // distinct; invoice 42 ends in 000000000042.
            h.field(QStringLiteral("ISDOC_UUID"))
                .setString(
                    QStringLiteral("5b1c3f7e-2a4d-4e8f-9c10-%1").arg(c, 12, 10, QChar(u'0')));
            h.setFieldValue(h.fieldIndex(QStringLiteral("DAT_VYSTAV")),
                            QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
            // This matches the lines: 20 × 1,000 net = 20,000, plus 21% VAT = 24,200.
            h.field(QStringLiteral("CENA_CELK")).setDecimal(Decimal(24200));
            h.post();
            for (int r = 1; r <= kRadku; ++r) {
                p.insert();
                p.field(QStringLiteral("CIS_UCTU")).setInteger(c);
                p.field(QStringLiteral("PORCIS")).setInteger(r);
                p.field(QStringLiteral("CIS_VYR")).setInteger(r);
                p.field(QStringLiteral("NAZEV")).setString(QStringLiteral("Barva %1").arg(r));
                p.field(QStringLiteral("MNOZSTVI")).setDecimal(Decimal(10));
                p.field(QStringLiteral("PC_NETTO")).setDecimal(Decimal(100));
                // The line total is quantity × unit price: 10 × 100 = 1,000.
                p.field(QStringLiteral("PC_NETTOC")).setDecimal(Decimal(1000));
                p.field(QStringLiteral("DPH")).setDecimal(Decimal(21));
                p.post();
            }
            cisla.push_back(c);
        }
        tr.commit();
    }
};

// A function-local static, so the fixture is built on the first call only, before any timed loop,
// and all four benchmarks here share it.
Data& data() {
    static Data d;
    return d;
}

void BM_ExportIsdoc1000x20(benchmark::State& state) {
    Data& d = data();
    const UdajeFirmy f = firma();
    for (auto _ : state) {
        // A fresh directory for each iteration; it is removed at the end of the loop body, so
        // deleting the 1,000 files is timed as well.
        QTemporaryDir out;
        const VysledekExportuIsdoc v = ExportIsdoc(*d.db, f, d.cisla, out.path());
        // A non-empty error text marks the run as failed instead of reporting the time of a
        // partial export.
        if (!v.chyba.isEmpty()) state.SkipWithError(v.chyba.toStdString().c_str());
        benchmark::DoNotOptimize(v.soubory.size());
    }
}
BENCHMARK(BM_ExportIsdoc1000x20)->Unit(benchmark::kMillisecond);

// The baseline: the same 1,000 files' bytes, made beforehand, only written.
void BM_Baseline_Write1000Files(benchmark::State& state) {
    // The bytes come from `IsdocFaktury` over each invoice read through `CteniFaktur`, all before
    // the loop. The loop therefore times only creating and writing the files, and the gap to the
    // export benchmark is the reading and building.
    Data& d = data();
    CteniFaktur cteni(*d.db);
    std::vector<QByteArray> bajty;
    for (qint64 c : d.cisla)
        bajty.push_back(IsdocFaktury(*cteni.nacti(c), firma()));
    for (auto _ : state) {
        QTemporaryDir out;
        for (size_t i = 0; i < bajty.size(); ++i) {
            // Files are named by index (0..999), not by invoice number; if the open fails, the
            // write is skipped without notice.
            QFile f(out.filePath(QString::number(i) + QStringLiteral(".isdoc")));
            if (f.open(QIODevice::WriteOnly)) f.write(bajty[i]);
        }
    }
}
BENCHMARK(BM_Baseline_Write1000Files)->Unit(benchmark::kMillisecond);

// `nacti`'s result is dereferenced directly, so invoice 1 must exist in the fixture.
Faktura jednaFaktura() {
    Data& d = data();
    return *CteniFaktur(*d.db).nacti(1);
}

// The QR text plus its symbol; the gap to BM_Baseline_TextQRPlatby is the cost of `encodeBarcode`.
void BM_QRPlatbaFaktury(benchmark::State& state) {
    const Faktura f = jednaFaktura();
    const UdajeFirmy u = firma();
    for (auto _ : state) {
        const report::BarcodeSymbol s =
            report::encodeBarcode(report::bcQR, QRPlatbaFaktury(f, u), false);
        benchmark::DoNotOptimize(s.matrixSize);
    }
}
BENCHMARK(BM_QRPlatbaFaktury)->Unit(benchmark::kMicrosecond);

void BM_Baseline_TextQRPlatby(benchmark::State& state) {
    const Faktura f = jednaFaktura();
    const UdajeFirmy u = firma();
    // The text is rebuilt on every iteration; the returned string is kept only so the call is not
    // optimised away.
    for (auto _ : state)
        benchmark::DoNotOptimize(QRPlatbaFaktury(f, u));
}
BENCHMARK(BM_Baseline_TextQRPlatby)->Unit(benchmark::kMicrosecond);

} // namespace
