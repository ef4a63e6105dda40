// Choices the reader made on the page, kept for the next visit where the
// browser lets the page keep anything.
export function remember(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch (error) {}
}
export function remembered(key, allowed, fallback) {
  let value = null;
  try {
    value = localStorage.getItem(key);
  } catch (error) {}
  return allowed.includes(value) ? value : fallback;
}
