// The layer checks link a whole layer library into this program, which runs nothing.
int main() { return 0; }
