# Each QSO's call a German one and its locator in JN or JO: a log whose calls fit their locators.
BEGIN { FS = ";"; OFS = ";"; L = "ABCDEFGHIJKLMNOPQRSTUVWX" }
NF >= 15 && $1 ~ /^[0-9]+$/ {
  n = NR
  $3 = "D" substr(L, n % 16 + 1, 1) (n % 10) substr(L, int(n / 10) % 24 + 1, 1) substr(L, int(n / 240) % 24 + 1, 1) substr(L, int(n / 5760) % 24 + 1, 1)
  $10 = "J" substr("NO", n % 2 + 1, 1) (n % 10) (int(n / 7) % 10) substr(L, int(n / 3) % 24 + 1, 1) substr(L, int(n / 11) % 24 + 1, 1)
}
{ print }
