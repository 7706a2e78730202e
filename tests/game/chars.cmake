# tests: game chars
