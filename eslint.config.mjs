// The rules for the web page's script and the scripts of its tests and benchmarks; the linter
// is pinned by package-lock.json beside this file, and tools/eslint.sh installs and runs it.
import js from "@eslint/js";
import globals from "globals";

// What Emscripten's library code (page_imports.js) sees of the program's runtime.
const kEmscriptenLibrary = {
  mergeInto: "readonly",
  LibraryManager: "readonly",
  Module: "readonly",
  Asyncify: "readonly",
  UTF8ToString: "readonly",
  HEAPU8: "readonly",
  HEAP16: "readonly",
};

export default [
  js.configs.recommended,
  {
    rules: {
      eqeqeq: "error",
      "no-var": "error",
      "prefer-const": "error",
      "no-unused-vars": ["error", { args: "none", caughtErrors: "all" }],
      "no-empty": ["error", { allowEmptyCatch: false }],
      "no-implicit-globals": "error",
      "no-shadow": "error",
    },
  },
  {
    files: ["host/web/page/*.js"],
    languageOptions: { sourceType: "module", globals: globals.browser },
  },
  {
    files: ["host/web/page/page_imports.js"],
    languageOptions: { sourceType: "script", globals: kEmscriptenLibrary },
  },
  {
    // The tests' page runs in the browser; the rest in node.
    files: ["tests/web/sample_hash.mjs"],
    languageOptions: { globals: globals.browser },
  },
  {
    files: ["tests/web/*.mjs", "bench/*.mjs", "eslint.config.mjs"],
    ignores: ["tests/web/sample_hash.mjs"],
    languageOptions: { globals: globals.node },
  },
];
