# tests: quarn world
