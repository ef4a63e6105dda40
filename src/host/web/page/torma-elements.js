// The page's elements, by their ids in index.html.
export const $ = (id) => document.getElementById(id);
