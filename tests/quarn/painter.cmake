# tests: quarn painter
