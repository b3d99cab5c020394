#pragma once
// What the document benchmarks share on a demo data root: the platform that answers every
// question Yes silently, the products with stock in warehouse 1, and a document file for
// `brix-db doklad ... nacti` whose items take those products in turn.
#include "console.h"
#include "database.h"
#include "query.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace brix::bench {

// Every question answered Yes, every box passed without a trace.
class Souhlas : public ConsolePlatform {
public:
    Souhlas() : ConsolePlatform([](const QString&) {}) {}
    Button messageBox(const MessageBox& box) override {
        return (box.buttons & Button::Yes) ? Button::Yes : Button::Ok;
    }
};

// The products with at least 5 in stock in warehouse 1 of the root, by number.
inline QStringList VyrobkySeZasobou(const QString& koren) {
    QStringList vyrobky;
    auto d = Database::open(koren, {.create = false});
    Query q(*d, QStringLiteral("SELECT Cis_Vyr FROM \"Sklady\\SklZas\" WHERE Cis_Sklad = "
                               "'1' AND SklZas_ks >= 5 ORDER BY Cis_Vyr"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        vyrobky << QString::number(q.field(0).asInteger());
    if (vyrobky.isEmpty()) throw std::runtime_error("no stock in the demo");
    return vyrobky;
}

// The file `cesta`: the header lines, then `polozek` items of quantity 1 over `vyrobky`.
inline QString ZapisSouborDokladu(const QString& cesta, const QString& hlavicka,
                                  const QStringList& vyrobky, int polozek) {
    QString text = hlavicka;
    for (int i = 0; i < polozek; ++i)
        text += vyrobky[i % vyrobky.size()] + QStringLiteral(";1\n");
    QFile f(cesta);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return cesta;
}

} // namespace brix::bench
