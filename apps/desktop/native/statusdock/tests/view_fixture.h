#pragma once
// A complete, valid view record that tests change one field at a time.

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

}  // namespace statusdock::testing
