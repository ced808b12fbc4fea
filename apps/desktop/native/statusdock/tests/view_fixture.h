#pragma once
// A complete, valid view record that tests change one field at a time, and the many-sources
// scenes that tests and benches open the panel over.

#include <string>

#include "base/json.h"

namespace statusdock::testing {

inline base::Json validViewJson() {
  return base::Json::parse(R"({
    "locale": "en",
    "moneySymbol": "$",
    "strings": {"openApp": "Open app", "tasks_one": "{{n}} task", "tasks_other": "{{n}} tasks"},
    "statusTextByMode": {"icon": null, "today": "$4.20"},
    "headlinePrimary": "All good",
    "sources": [
      {"id": "a", "kind": "plan", "logoSvg": "tavik:mark", "name": "A", "level": "ok",
       "fill": 0.5, "reserve": false, "emphasized": false, "when": "3d",
       "whenLevel": "ok", "accessibilityLabel": "A"}
    ],
    "details": {
      "a": {"id": "a", "logoSvg": "tavik:mark", "title": "A", "plan": "Pro",
            "rings": [{"fraction": 0.25, "color": "claude"}], "bigValue": "25",
            "bigCompact": false, "bigCaption": "used", "legend": [], "sayPrimary": "Fine",
            "facts": [{"label": "L", "value": "V", "sub": "S"}], "actionLabel": "Open",
            "action": {"kind": "none"}}
    },
    "taskSummary": "today",
    "tasks": [
      {"sessionId": "s1", "title": "T", "harness": "codex", "logoSvg": "x", "value": 1.5,
       "tokens": 1200, "running": false, "idleStatus": "done", "meta": "2m"}
    ],
    "usage": {
      "days": ["2024-05-05", "2024-05-06"],
      "scopes": {"all": {"daily": [{"money": [1, 2, 3], "paid": 0, "tokens": [10, 20, 30]}],
                         "models": {"30": [{"name": "m", "harness": "pi", "money": 2, "tokens": 5}]},
                         "note": ""}}
    },
    "manage": [
      {"id": "a", "logoSvg": "x", "title": "A", "subtitle": "s", "value": "v", "hidden": false}
    ],
    "settings": {"enabled": true, "order": ["a"], "hidden": [], "shown": [],
                 "statusText": "today", "lowAlert": false, "privacy": false, "scope": "all"}
  })");
}

// Adds sources after the view's first until it has `total`, each a still copy of the first: every
// other one measured (a cell in the row, which shows as many as fit) and the rest unmeasured (a
// row each in the list below the cells, most of them out of sight with many sources).
inline void addStillSources(base::Json& view, int total) {
  base::Json& sources = view["sources"];
  const base::Json first = sources[0];
  for (int i = 1; i < total; ++i) {
    base::Json source = first;
    source["id"] = "s" + std::to_string(i);
    source["name"] = "Source " + std::to_string(i);
    source["accessibilityLabel"] = source["name"];
    source["active"] = false;
    if (i % 2 == 0) {
      source["fill"] = 0.1 + 0.8 * (i % 10) / 10.0;
    } else {
      source.erase("fill");
      source["valueLabel"] = "$" + std::to_string(i) + ".00";
    }
    sources.push_back(source);
    view["settings"]["order"].push_back(source["id"]);
  }
}

}  // namespace statusdock::testing
