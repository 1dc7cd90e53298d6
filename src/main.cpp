// Placeholder until the terminal machine exists.
int main() { return 0; }
