// The banks' statement file: any bytes read to statements or to one message naming a line of
// the input; what reads writes again and reads back to the same statements.

#include "gpc.h"

#include <cstdint>
#include <cstdlib>

using namespace brix::banka;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CteniGpc c = ctiGpc(bytes, QStringLiteral("f.gpc"));
    if (!c.ok()) {
        const int radky = int(bytes.count('\n')) + 1;
        if (c.radek < 1 || c.radek > radky || !c.vypisy.isEmpty()) std::abort();
        if (!c.chyba.startsWith(QStringLiteral("Soubor f.gpc, řádek %1: ").arg(c.radek)))
            std::abort();
        return 0;
    }
    const CteniGpc znovu = ctiGpc(zapisGpc(c.vypisy), QStringLiteral("f.gpc"));
    if (!znovu.ok() || znovu.vypisy.size() != c.vypisy.size()) std::abort();
    for (int i = 0; i < c.vypisy.size(); ++i) {
        const VypisGpc &a = c.vypisy[i], &b = znovu.vypisy[i];
        if (a.ucet != b.ucet || a.novyZustatek != b.novyZustatek ||
            a.polozky.size() != b.polozky.size())
            std::abort();
        for (int j = 0; j < a.polozky.size(); ++j)
            if (a.polozky[j].castka != b.polozky[j].castka ||
                a.polozky[j].varSymbol != b.polozky[j].varSymbol)
                std::abort();
    }
    return 0;
}
