#pragma once
// The demo's purchasing beside its year of documents: goods received open, closed into their
// received invoices, in euros from the foreign supplier and reversed; purchase orders open, in
// euros, with repeated lines to gather and one closed in the data. Entered through the entry
// controller as the forms enter them (prices, rebates and VAT of the purchase pricing) and
// closed through the posting engine. Some products get a purchase quantity rebate and a
// foreign-language name first.

namespace brix {

class Database;

namespace demo {

// Inside the caller's transaction. Throws StorageError when the engine refuses a document.
void NaplnNakup(Database& db);

} // namespace demo
} // namespace brix
