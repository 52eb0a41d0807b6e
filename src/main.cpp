#include <SDL.h>

// Opens the empty 1080 x 670 window until the application object exists.
int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Vellora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1080, 670,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    bool running = true;
    while (running) {
        SDL_Event e;
        if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) running = false;
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (s) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
