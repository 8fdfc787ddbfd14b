/*
 * Registers two script words, one that writes or removes a saved value in the session's store and
 * one that compares it. The key parameter looks the key up in the declared tables; the pair check
 * then parses the value against that key's range and records the result in the argument as `none`
 * or `whole`. The run lambdas read those two fields instead of parsing again, so they depend on
 * the check having gone first.
 */
#include "engine/store/StoreScriptCommands.h"

#include <string>

#include "engine/core/ScriptCommands.h"
#include "engine/store/Store.h"

namespace hr {
namespace {

using Param = ScriptParam;

// The key must be one some table declares; a near miss is named ("coins": did you mean coin?).
Param KeyParam(const std::vector<SavedKeyTable>& tables) {
    // The tables are captured by copy because the lambda outlives this call. An empty string
    // accepts the key; any other result is the message.
    return Param::Custom("KEY", [tables](ScriptArg& a) {
        if (FindSavedKey(tables, a.text)) return std::string();
        const std::string near = SuggestSavedKey(tables, a.text);
        return "'" + a.text + "' is not a saved key" +
               (near.empty() ? "" : "; did you mean '" + near + "'?") +
               " (docs/saved-keys.md lists them all)";
    });
}

// The value is read against the range of the key before it, so one rule serves both words.
Param ValueParam() {
    return Param::Custom("N|none", [](ScriptArg&) { return std::string(); });
}

ScriptWord::Check ValueInRange(const std::vector<SavedKeyTable>& tables) {
    return [tables](ScriptArgs& a) {
        // `k` is used below without a null test, so the key must already have passed KeyParam.
        const SavedKey* k = FindSavedKey(tables, a[0].text);
        if (a[1].text == "none") {
            a[1].none = true;
            return std::string();
        }
        // With a range of 0 to 5, a bare 3 is recorded in `whole`, while 7 falls through to the
        // message.
        if (const auto v = ParseScriptWhole(a[1].text, k->lo, k->hi); v && a[1].form == ScriptForm::Bare) {
            a[1].whole = *v;
            return std::string();
        }
        return a[0].text + " takes a whole number (" + std::to_string(k->lo) + " to " +
               std::to_string(k->hi) + ") or none, got " + a[1].text;
    };
}

}  // namespace

void AddSavedKeyCommands(ScriptCommands& commands, std::vector<SavedKeyTable> tables) {
    commands.Add({.word = "pref",
                  .params = {KeyParam(tables), ValueParam()},
                  .run =
                      [](const ScriptArgs& a, ScriptHost&) {
                          KeyValueStore& store = Store::Current();
                          if (a[1].none) {
                              store.DeleteKey(a[0].text);
                              return ScriptOutcome{ScriptOutcome::Ok, a[0].text + " removed"};
                          }
                          store.SetInt(a[0].text, static_cast<std::int32_t>(a[1].whole));
                          return ScriptOutcome{ScriptOutcome::Ok, a[0].text + " = " + a[1].text};
                      },
                  .check = ValueInRange(tables)});
    commands.Add(
        {.word = "expect pref",
         .params = {KeyParam(tables), ValueParam()},
         .run =
             [](const ScriptArgs& a, ScriptHost&) {
                 KeyValueStore& store = Store::Current();
                 const bool has = store.HasKey(a[0].text);
                 // HasKey is what tells an absent key from a stored 0: expecting 0 of an absent
                 // key fails with "got none".
                 const std::string got = has ? std::to_string(store.GetInt(a[0].text, 0)) : "none";
                 const bool held = a[1].none ? !has : (has && store.GetInt(a[0].text, 0) == a[1].whole);
                 if (held) return ScriptOutcome{};
                 return ScriptOutcome{ScriptOutcome::Failed,
                                      "expected " + a[0].text + " = " +
                                          (a[1].none ? "none" : std::to_string(a[1].whole)) + ", got " + got};
             },
         .check = ValueInRange(tables)});
}

}  // namespace hr
