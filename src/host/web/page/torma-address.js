// The settings the page's address carries, as the command line gives them:
//   ?speed=2  ?speed=turbo  ?script=keys.txt  ?trace=1  ?capture=start,0,1,60,end
//   ?start-time=HH:MM:SS  ?max-passes=N  ?touch=1
// (a script's own settings apply where the address gives none). A shared
// run comes after #run= (torma-share.js).
export const settings = new URLSearchParams(location.search);

// A given setting's text, or null: present but empty is given, as an
// empty word on the command line is.
export const given = (name) => (settings.has(name) ? settings.get(name) : null);
// A setting the address gives twice is refused, as the command line
// refuses an option given twice.
const addressSettings = ["speed", "script", "trace", "capture", "start-time", "max-passes", "touch"];
export const givenTwice = () => addressSettings.find((name) => settings.getAll(name).length > 1);

export const speed = settings.get("speed") || "1";
