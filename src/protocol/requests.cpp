/*
 * Builds the field lists of the game's requests. The short forms are fixed lists, while creation,
 * write-back and shop forms walk a key order defined elsewhere and fill each key from an argument,
 * a constant or the device's store. Stored values are looked up by account key, so a record key is
 * translated before the callback runs. Write-back and shop forms add the token after the ordered
 * fields.
 */
#include "protocol/requests.h"

#include <string>

namespace protocol {
namespace {

FormField text(std::string_view name, std::string_view value) { return {std::string(name), std::string(value)}; }

// Sums such as "Score1" minus 1000 are computed wide: a total at the edge of the
// 32-bit range then travels as its true value and the server refuses it, rather
// than wrapping round to a wrong one.
FormField number(std::string_view name, std::int64_t value) { return {std::string(name), std::to_string(value)}; }

std::int64_t accountValue(const AccountKeyReader& read, std::string_view recordKey) {
    const std::optional<std::string_view> key = accountKeyOf(recordKey);
    // A record key without an account key is sent as 0, and the callback is not called for it.
    return key ? read(*key) : 0;
}

}  // namespace

std::vector<FormField> signInForm(std::string_view name, std::string_view password) {
    return {text(field::name, name), text(field::password, password)};
}

std::vector<FormField> recordDownloadForm(std::string_view name, std::string_view token) {
    return {text(field::name, name), text(field::token, token)};
}

std::vector<FormField> nameOnlyForm(std::string_view name) { return {text(field::name, name)}; }

std::vector<FormField> creationForm(std::string_view name, std::string_view country, std::string_view password) {
    std::vector<FormField> form;
    // The three text keys are picked out by name; whatever else the order holds is sent as a
    // number.
    for (const std::string_view key : creationOrder()) {
        if (key == field::name) {
            form.push_back(text(key, name));
        } else if (key == field::country) {
            form.push_back(text(key, country));
        } else if (key == field::password) {
            form.push_back(text(key, password));
        } else {
            // A key without a starting value still gets its field, with 0.
            form.push_back(number(key, creationStartingValue(key).value_or(0)));
        }
    }
    return form;
}

std::vector<FormField> writeBackForm(WriteBackOrder order, std::string_view name, const AccountKeyReader& read,
                                     std::string_view token) {
    std::vector<FormField> form;
    for (const std::string_view key : writeBackOrder(order)) {
        if (key == field::name) {
            form.push_back(text(key, name));
        } else if (key == field::transfered) {
            // A fixed value: the device's store is not asked for this key.
            form.push_back(number(key, writeBackTransfered));
        } else {
            form.push_back(number(key, accountValue(read, key)));
        }
    }
    form.push_back(text(field::token, token));
    return form;
}

std::vector<FormField> shopWriteForm(ShopItem item, std::string_view name, const AccountKeyReader& read,
                                     std::string_view token) {
    std::vector<FormField> form;
    for (const std::string_view key : shopWriteOrder(item)) {
        if (key == field::name) {
            form.push_back(text(key, name));
            continue;
        }
        std::int64_t value = accountValue(read, key);
        // The price is the same for each item. A score of 1500 goes out as 500 and one of 400 as
        // -600, because the result is not clamped.
        if (key == "score") value -= shopPrice;
        // A counter grows only for its own item: with 20 stored, "jewel" goes out as 70 when
        // diamonds are bought and as 20 in another item's form that holds the key.
        if (key == "jewel" && item == ShopItem::diamonds) value += shopDiamonds;
        if (key == "rhinoCounter" && item == ShopItem::rhinoRides) value += shopRhinoRides;
        if (key == "slowDownCounter" && item == ShopItem::slowDowns) value += shopSlowDowns;
        form.push_back(number(key, value));
    }
    form.push_back(text(field::token, token));
    return form;
}

std::vector<FormField> suggestionForm(const std::optional<std::string>& name, std::string_view text_) {
    std::vector<FormField> form;
    // An absent name drops the field altogether, whereas an empty one is still sent as an empty
    // field.
    if (name) form.push_back(text(field::name, *name));
    form.push_back(text(field::suggestionText, text_));
    return form;
}

}  // namespace protocol
