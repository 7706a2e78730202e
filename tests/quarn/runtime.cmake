# tests: quarn runtime
