// The xAPI serious-games profile: what the game's verbs, target types and extensions are called in it.
// Types the profile lists only as under consideration keep the IRIs it gives them there; the generic game
// object, which it does not name, gets one of the same form.
(function (root) {
  const sg = 'https://w3id.org/xapi/seriousgames/';
  const considered = 'https://rage.e-ucm.es/xapi/seriousgames/activities/';
  const profile = {
    verbs: {
      initialized: 'http://adlnet.gov/expapi/verbs/initialized',
      progressed: 'http://adlnet.gov/expapi/verbs/progressed',
      completed: 'http://adlnet.gov/expapi/verbs/completed',
      accessed: sg + 'verbs/accessed',
      skipped: 'http://id.tincanapi.com/verb/skipped',
      selected: 'https://w3id.org/xapi/adb/verbs/selected',
      unlocked: sg + 'verbs/unlocked',
      interacted: 'http://adlnet.gov/expapi/verbs/interacted',
      used: sg + 'verbs/used',
    },
    types: {
      game: sg + 'activity-types/serious-game',
      session: considered + 'Session',
      level: sg + 'activity-types/level',
      quest: sg + 'activity-types/quest',
      stage: considered + 'Stage',
      combat: considered + 'Combat',
      storynode: considered + 'StoryNode',
      race: considered + 'Race',
      completable: considered + 'Completable',
      screen: sg + 'activity-types/screen',
      area: sg + 'activity-types/area',
      zone: sg + 'activity-types/zone',
      cutscene: sg + 'activity-types/cutscene',
      accessible: considered + 'Reachable',
      question: 'http://adlnet.gov/expapi/activities/question',
      menu: sg + 'activity-types/menu',
      dialog: sg + 'activity-types/dialog-tree',
      path: considered + 'Path',
      arena: considered + 'Arena',
      alternative: considered + 'Alternative',
      enemy: sg + 'activity-types/enemy',
      npc: sg + 'activity-types/non-player-character',
      item: sg + 'activity-types/item',
      gameobject: considered + 'GameObject',
    },
    extensions: {
      progress: sg + 'extensions/progress',
      health: sg + 'extensions/health',
      position: sg + 'extensions/position',
    },
  };
  if (typeof module !== 'undefined') {
    module.exports = profile;
  } else {
    root.profile = profile;
  }
})(this);
