# bench: painter
