# tests: game core
