# tests: quarn audio
