#pragma once
// The demo's bank statements: a closed statement paying issued invoices fully and partly, an
// open one, and a bank's statement file "Banka\vypis_ukazka.gpc" paying more, waiting for
// "Funkce" -> "&Import výpisu GPC" (its account's statement kind already in
// "Banka\ImportGpc.ini"). The statements pay the unpaid issued invoices the demo has; without
// any, their incoming payments name no invoice.

#include "database.h"

namespace brix::demo {

// The demo shop's own account at its bank (the company data's "123456702/0100").
inline constexpr char kUcetDema[] = "0000000123456702";

void NaplnBanku(Database& db);

} // namespace brix::demo
