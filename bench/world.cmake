# bench: world
