# tests: game foes
