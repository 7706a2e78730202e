# tests: game time
